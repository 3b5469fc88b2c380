#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// A parameter or state of an animator, by name or by the hash of its name. The hash travels between peers.
class AnimationId {
 public:
  constexpr AnimationId(int hash) : _hash(hash) {}
  constexpr AnimationId(std::string_view name) : _hash(Crc32(name)) {}
  constexpr AnimationId(const char* name) : _hash(Crc32(name)) {}
  AnimationId(const std::string& name) : _hash(Crc32(name)) {}

  constexpr operator int() const { return _hash; }

 private:
  static constexpr int Crc32(std::string_view text) {
    constexpr uint32_t polynomial = 0xEDB88320u;
    uint32_t crc = ~0u;
    for (const char letter : text) {
      crc ^= static_cast<uint8_t>(letter);
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1u ? polynomial : 0u);
    }
    return static_cast<int>(~crc);
  }

  int _hash;
};
