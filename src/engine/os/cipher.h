#pragma once

#include <optional>
#include <string>

#include "engine/os/bytes.h"

/// Keeps small secrets unreadable at rest, with an authenticated cipher. The key is made at random for each
// installation and lies in the home folder, in a file that only its owner can read.
namespace Cipher {

/// The secret as printable text. Throws when the key can be neither read nor stored.
std::string Seal(std::string_view secret);

/// Nothing when the text was altered, or was sealed by another installation.
std::optional<std::string> Open(std::string_view sealed);

/// A salted and deliberately slow hash, for storing in place of a password.
std::string HashPassword(std::string_view password);
bool VerifyPassword(const std::string& hash, std::string_view password);

/// From the system's secure source; unlike the game's random numbers these never repeat.
Bytes RandomBytes(size_t count);

}  // namespace Cipher
