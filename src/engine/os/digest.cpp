/*
 * Computes checksums with OpenSSL and zlib, and turns bytes into hexadecimal or Base64 text and
 * back from Base64.
 */
#include "engine/os/digest.h"

#include <openssl/evp.h>
#include <sodium.h>
#include <zlib.h>

#include <array>
#include <stdexcept>

namespace Digest {

std::string Md5(ByteView data) {
  std::array<uint8_t, 16> digest;
  if (!EVP_Digest(data.data(), data.size(), digest.data(), nullptr, EVP_md5(), nullptr)) {
    throw std::runtime_error("MD5 is not available on this system");
  }
  return ToHex(digest);
}

uint32_t Crc32(ByteView data) { return static_cast<uint32_t>(crc32_z(0, data.data(), data.size())); }

std::string ToHex(ByteView data) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  // The high half of the byte comes first: 0xAF gives 10 and 15, hence "af".
  for (const uint8_t byte : data) text += {kDigits[byte >> 4], kDigits[byte & 15]};
  return text;
}

std::string ToBase64(ByteView data) {
  // The length counts a terminating null, which sodium_bin2base64 writes: 3 bytes need 5
  // characters here, and 4 remain.
  std::string text(sodium_base64_encoded_len(data.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), data.data(), data.size(), sodium_base64_VARIANT_ORIGINAL);
  text.pop_back();  // The terminator.
  return text;
}

std::optional<Bytes> FromBase64(std::string_view text) {
  if (text.empty()) return Bytes();
  // Decoded data is shorter than its text, so this is room enough; the real size is cut to below.
  Bytes data(text.size());
  size_t size = 0;
  // With no end pointer passed, libsodium fails on trailing characters instead of stopping quietly
  // before them.
  if (sodium_base642bin(data.data(), data.size(), text.data(), text.size(), nullptr, &size, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  data.resize(size);
  return data;
}

}  // namespace Digest
