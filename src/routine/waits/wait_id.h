#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/engine.h"
#include "routine/events/primitive.h"

namespace Routine {

/// The id by which an argument setter announces a value and an `ArgValue` wait recognises it. None has the id 0, and so
/// has every record, for which only the change itself can be waited on.
template <class T>
primitive WaitIDOf(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<int>(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return value == 0 ? primitive() : primitive(value);
  } else if constexpr (std::is_integral_v<T>) {
    return value;
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    const std::string_view text = value;
    return text.empty() ? 0u : static_cast<uint32_t>(std::hash<std::string_view>()(text));
  } else {
    return {};
  }
}

template <class T>
primitive WaitIDOf(const Ref<T>& object) {
  return object ? object.target()->instanceId() : 0;
}

template <class T>
primitive WaitIDOf(const std::optional<T>& value) {
  return value ? WaitIDOf(*value) : primitive();
}

}  // namespace Routine
