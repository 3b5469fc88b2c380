#pragma once

#include <array>
#include <span>

#include "engine/engine.h"
#include "engine/os/bytes.h"

/// Quantises floats for the wire. A value outside its range is logged and saturates.
namespace NetworkCompression {

/// The range of world positions, which leaves a resolution of about 0.024 units.
inline constexpr float DEFAULT_MAX_RANGE = 800.f;
inline constexpr float kFullTurn = 360.f;

// -range..range in 16 bits.
int16_t Downcast(float value, float range);
float Upcast(int16_t value, float range);
int16_t Downcast(float value, float min, float max);
float Upcast(int16_t value, float min, float max);

// 0..range in 8 bits.
uint8_t DoubleDowncast(float value, float range);
float DoubleUpcast(uint8_t value, float range);

/// The upcasts below warn about the wrong number of values and answer white, zero or no rotation.
std::array<uint8_t, 4> Downcast(const Color& color);
Color UpcastToColor(ByteView bytes);

std::array<int16_t, 3> Downcast(const Vector3& vector, float maxVal);
Vector3 UpcastToVec3(std::span<const int16_t> values, float maxVal);

/// Rotations are Euler angles in degrees: DowncastRotation is the rotation form of Downcast.
std::array<int16_t, 3> DowncastRotation(const Vector3& eulerAngles);
Vector3 UpcastToQuaternion(std::span<const int16_t> values);

/// Three 16-bit values in the argument buffer.
void DowncastToBuffer(const Vector3& vector, float maxVal = DEFAULT_MAX_RANGE);
Vector3 UpcastVec3FromBuffer(float maxVal = DEFAULT_MAX_RANGE);

}  // namespace NetworkCompression
