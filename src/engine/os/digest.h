#pragma once

#include <optional>
#include <string>

#include "engine/os/bytes.h"

/// Checksums, and the text forms of raw bytes.
namespace Digest {

// 32 lower-case hexadecimal digits.
std::string Md5(ByteView data);

/// The CRC of zlib and PNG.
uint32_t Crc32(ByteView data);

std::string ToHex(ByteView data);

/// Standard Base64 with padding. Decoding answers nothing for any other text.
std::string ToBase64(ByteView data);
std::optional<Bytes> FromBase64(std::string_view text);

}  // namespace Digest
