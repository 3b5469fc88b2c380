#pragma once

#include "engine/content/content_node.h"

/// Works `extends`, `remove`, `replaces` and `vars` into the YAML of templates and assets. Internal to the engine.
namespace Definition {

/// The key under which an inherited node notes the resource that it came from.
inline constexpr std::string_view pathKey = "$path";

/// Merges in what `written` extends, for its children too. With a `path` it is that resource's own definition.
ContentNode Inherit(const ContentNode& written, std::string_view path = {});
/// Fills in the variables of an inherited node.
ContentNode Fill(const ContentNode& inherited);

/// The class that an asset or record names under `class`, or else under `type`. Null for an object.
const ContentNode& ClassOf(const ContentNode& node);
/// An object's `name`, or else the last part of its resource path.
std::string NameOf(const ContentNode& node);

}  // namespace Definition
