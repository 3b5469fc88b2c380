#pragma once

#include <bit>
#include <cstdint>

#include "engine/core/math.h"

/// Bit packing and rotation.
namespace Bitwise {

inline int64_t IntsToLong(int msbs, int lsbs) { return int64_t(msbs) << 32 | uint32_t(lsbs); }
inline void LongToInts(int64_t theLong, int& msbs, int& lsbs) {
  msbs = int(theLong >> 32);
  lsbs = int(theLong);
}

/// Four bytes read as a signed whole number or as a float.
struct TypeUnion {
  int32_t Int32Bits = 0;
  float FloatBits() const { return std::bit_cast<float>(Int32Bits); }
  void SetFloatBits(float value) { Int32Bits = std::bit_cast<int32_t>(value); }
};

// Rotations to the left, of a value of 32, 16 or 8 bits. A negative 32-bit value is rotated as its bits are, not
// shifted in with its sign.
inline int BitRotate_u32(int value, int shift) { return int(std::rotl(uint32_t(value), shift)); }
inline int BitRotate_u16(int value, int shift) { return std::rotl(uint16_t(value), shift); }
inline int BitRotate_u8(int value, int shift) { return std::rotl(uint8_t(value), shift); }

/// Two signed 16-bit fixed-point numbers in the bits of a float. The result only carries bits: do no sums with it.
inline float PackVector2ToFloat(Vector2 input, float scale) {
  return std::bit_cast<float>(int(input.x * scale) << 16 | (int(input.y * scale) & 0xFFFF));
}
inline Vector2 UnPackFloatToVector2(float input, float scale) {
  const int bits = std::bit_cast<int>(input);
  return Vector2(bits >> 16, int16_t(bits)) * (1.f / scale);
}

/// Two components between 0 and 1 as the two low bytes.
inline int PackVector2ToInt32(Vector2 v) { return int(v.x * 255.f) | int(v.y * 255.f) << 8; }
inline Vector2 UnpackInt32ToVector2(int v) { return Vector2(v & 0xFF, v >> 8 & 0xFF) / 255.f; }

}  // namespace Bitwise
