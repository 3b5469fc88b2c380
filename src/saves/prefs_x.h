#pragma once

#include <string>

/// Values in the device preference store, which belongs to this device and is neither saved with a campaign nor
/// mirrored to the cloud. Nothing is written until Save.
namespace PrefsX {

bool HasKey(std::string_view key);
/// True only for the integer 1.
bool GetBool(std::string_view key);
bool SetBool(std::string_view key, bool value);

/// A text that is enciphered at rest. One that is missing or cannot be deciphered reads as empty.
std::string GetSecureString(std::string_view key);
void SetSecureString(std::string_view key, std::string_view value);

void Save();

}  // namespace PrefsX
