#pragma once

#include "engine/engine.h"

/// What a control calls, as content writes it: `OnButtonPlay` or `OnButtonSkipDay(5)`. The call goes to the nearest
/// component, on the control's object or above it, that declares a METHOD of that name.
namespace MethodBinding {

/// `value` is the argument when the binding writes none. An empty binding does nothing; one that finds no method is a
/// fault.
void Call(std::string_view binding, const Component& control, const std::string& value = {});
bool Resolves(std::string_view binding, const Component& control);

}  // namespace MethodBinding
