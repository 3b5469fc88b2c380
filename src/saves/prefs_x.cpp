/*
 * Passes typed reads and writes to the device's preference store, enciphering secure texts on the
 * way in and deciphering them on the way out.
 */
#include "saves/prefs_x.h"

#include "engine/core/log.h"
#include "engine/os/cipher.h"
#include "engine/os/preferences.h"

namespace PrefsX {

bool HasKey(std::string_view key) { return Preferences::HasKey(key); }

bool GetBool(std::string_view key) { return Preferences::GetInt(key) == 1; }

bool SetBool(std::string_view key, bool value) {
  Preferences::SetInt(key, value ? 1 : 0);
  return true;
}

std::string GetSecureString(std::string_view key) { return Cipher::Open(Preferences::GetString(key)).value_or(""); }

void SetSecureString(std::string_view key, std::string_view value) {
  try {
    Preferences::SetString(key, Cipher::Seal(value));
  } catch (const std::runtime_error& error) {
    // Removes the key, so that a later read gives an empty text rather than the value from before.
    Preferences::DeleteKey(key);
    Log::Error("Cannot keep the protected value '{0}': {1}", key, error);
  }
}

void Save() { Preferences::Save(); }

}  // namespace PrefsX
