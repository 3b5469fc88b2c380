#pragma once

#include <string>
#include <string_view>

/// The device preference store: integers and texts by key, in the file "preferences" of the home folder.
/// It is read on first use (and again when the home folder changes) and belongs to this device, not to a save.
namespace Preferences {

bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);

/// The fallback answers for a key that is missing or holds the other kind of value.
int GetInt(std::string_view key, int fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = {});

void SetInt(std::string_view key, int value);
void SetString(std::string_view key, std::string_view value);

/// Writes the changes to the file. A failure is logged, and answers false.
bool Save();

/// Drops what is in memory, as a relaunch would.
void Reload();

}  // namespace Preferences
