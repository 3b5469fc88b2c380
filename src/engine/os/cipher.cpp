/*
 * Encrypts short texts and hashes passwords through libsodium. Seal creates the installation's key
 * when no usable one is stored, while Open reads it and never makes one. Each sealed text carries
 * its own nonce, so Open needs nothing else besides the key file. Functions that call the library
 * run StartLibrary first, directly or through RandomBytes.
 */
#include "engine/os/cipher.h"

#include <sodium.h>

#include <stdexcept>

#include "engine/os/digest.h"
#include "engine/os/files.h"

namespace {

constexpr size_t kNonceSize = crypto_secretbox_NONCEBYTES;
// What a box holds beyond the secret: a 24-byte nonce and a 16-byte tag, so 5 bytes of secret make
// a 45-byte box and 60 Base64 characters.
constexpr size_t kOverhead = kNonceSize + crypto_secretbox_MACBYTES;

void StartLibrary() {
  // Repeated calls are fine: sodium_init answers 1 when it has already run, and a negative value
  // means failure.
  if (sodium_init() < 0) throw std::runtime_error("The cipher library cannot start");
}

std::filesystem::path KeyFile() { return Files::Home() / "installation.key"; }

std::optional<Bytes> ReadKey() {
  if (!std::filesystem::exists(KeyFile())) return std::nullopt;
  Bytes key = Files::Read(KeyFile());
  // A key of the wrong length counts as absent, so Open answers nothing and Seal writes a new key
  // over it.
  if (key.size() != crypto_secretbox_KEYBYTES) return std::nullopt;
  return key;
}

Bytes ReadOrMakeKey() {
  if (auto key = ReadKey()) return *key;
  Bytes key = Cipher::RandomBytes(crypto_secretbox_KEYBYTES);
  Files::Replace(KeyFile(), key, Files::Access::OwnerOnly);
  return key;
}

}  // namespace

namespace Cipher {

std::string Seal(std::string_view secret) {
  const Bytes key = ReadOrMakeKey();
  // The nonce must be new for each box under the same key; it fills the front of the box, with tag
  // and ciphertext behind it.
  Bytes box = RandomBytes(kNonceSize);
  box.resize(kOverhead + secret.size());
  crypto_secretbox_easy(box.data() + kNonceSize, AsBytes(secret).data(), secret.size(), box.data(), key.data());
  return Digest::ToBase64(box);
}

std::optional<std::string> Open(std::string_view sealed) {
  StartLibrary();
  std::optional<Bytes> key;
  try {
    key = ReadKey();
  } catch (const std::system_error&) {
    return std::nullopt;
  }
  const std::optional<Bytes> box = Digest::FromBase64(sealed);
  // The size check also keeps the subtraction below from wrapping around.
  if (!key || !box || box->size() < kOverhead) return std::nullopt;

  std::string secret(box->size() - kOverhead, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<uint8_t*>(secret.data()), box->data() + kNonceSize,
                                 box->size() - kNonceSize, box->data(), key->data()) != 0) {
    return std::nullopt;
  }
  return secret;
}

Bytes RandomBytes(size_t count) {
  StartLibrary();
  Bytes bytes(count);
  randombytes_buf(bytes.data(), count);
  return bytes;
}

}  // namespace Cipher

std::string Cipher::HashPassword(std::string_view password) {
  StartLibrary();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("There is not enough memory to hash a password");
  }
  return hash;
}

bool Cipher::VerifyPassword(const std::string& hash, std::string_view password) {
  StartLibrary();
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}
