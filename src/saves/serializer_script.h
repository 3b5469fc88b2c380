#pragma once

#include <filesystem>
#include <string_view>

#include "engine/engine.h"

/// The checks of the intermediate code, the object serializer and the slot saves, played in the running game one after
/// another: each logs "Serializer script: NAME passed" or "Serializer script: NAME failed: WHAT", and the last line
/// says how many passed. The files that it writes go in `folder`, which it empties first. Started from the developer
/// overlay's Saves panel.
namespace SerializerScript {

inline constexpr std::string_view Prefix = "Serializer script: ";
inline constexpr int CheckCount = 7;

Task Run(std::filesystem::path folder);
bool running();

}  // namespace SerializerScript
