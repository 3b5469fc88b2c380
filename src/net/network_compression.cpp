/*
 * Turns floats into 16-bit or 8-bit fractions of a range, and back. The scalar pairs do the
 * arithmetic, and the colour, vector and rotation forms apply them to each component. An upcast
 * needs the same range as its downcast, because the range is not part of the result.
 */
#include "net/network_compression.h"

#include <algorithm>
#include <cmath>

#include "net/byte_buffer.h"

namespace {

constexpr float kShortSteps = 32767.f;
constexpr float kByteSteps = 255.f;

float Saturate(float value, float range, float lowest) {
  const float fraction = value / range;
  // The negated test also catches NaN, which 0 / 0 gives when the range is 0.
  if (!(std::abs(fraction) <= 1.f)) Log::Error("Value being downcast is out of range!");
  // NaN becomes 0 here because clamp would let it through, and converting NaN to an integer is
  // undefined.
  return std::isnan(fraction) ? 0.f : std::clamp(fraction, lowest, 1.f);
}

float WrapAngle(float degrees) {
  // Floor rounds downwards, so negative angles wrap too: -90 / 360 floors to -1, which gives 270.
  return degrees - std::floor(degrees / NetworkCompression::kFullTurn) * NetworkCompression::kFullTurn;
}

}  // namespace

namespace NetworkCompression {

// The cast drops the fraction: 400 in a range of 800 becomes 16383, which Upcast turns into about
// 399.99.
int16_t Downcast(float value, float range) { return static_cast<int16_t>(Saturate(value, range, -1.f) * kShortSteps); }

float Upcast(int16_t value, float range) { return value / kShortSteps * range; }

// Counts from min, so values within min..max use just 0..32767.
int16_t Downcast(float value, float min, float max) { return Downcast(value - min, max - min); }

float Upcast(int16_t value, float min, float max) { return Upcast(value, max - min) + min; }

uint8_t DoubleDowncast(float value, float range) {
  return static_cast<uint8_t>(Saturate(value, range, 0.f) * kByteSteps);
}

float DoubleUpcast(uint8_t value, float range) { return value / kByteSteps * range; }

std::array<uint8_t, 4> Downcast(const Color& color) {
  return {DoubleDowncast(color.r, 1.f), DoubleDowncast(color.g, 1.f), DoubleDowncast(color.b, 1.f),
          DoubleDowncast(color.a, 1.f)};
}

Color UpcastToColor(ByteView bytes) {
  if (bytes.size() != 4) {
    Log::Warning("Received incorrect data signature for Color upcast: Expected 4 bytes, but received {0}",
                 bytes.size());
    return {1.f, 1.f, 1.f, 1.f};
  }
  return {DoubleUpcast(bytes[0], 1.f), DoubleUpcast(bytes[1], 1.f), DoubleUpcast(bytes[2], 1.f),
          DoubleUpcast(bytes[3], 1.f)};
}

std::array<int16_t, 3> Downcast(const Vector3& vector, float maxVal) {
  return {Downcast(vector.x, maxVal), Downcast(vector.y, maxVal), Downcast(vector.z, maxVal)};
}

Vector3 UpcastToVec3(std::span<const int16_t> values, float maxVal) {
  if (values.size() != 3) {
    Log::Warning("Received incorrect data signature for Vector3 upcast: Expected 3 shorts, but received {0}",
                 values.size());
    return Vector3(0.f);
  }
  return {Upcast(values[0], maxVal), Upcast(values[1], maxVal), Upcast(values[2], maxVal)};
}

std::array<int16_t, 3> DowncastRotation(const Vector3& eulerAngles) {
  // Wrapping comes first, so that 450 degrees is sent as 90 instead of saturating at 360.
  return Downcast(Vector3(WrapAngle(eulerAngles.x), WrapAngle(eulerAngles.y), WrapAngle(eulerAngles.z)), kFullTurn);
}

Vector3 UpcastToQuaternion(std::span<const int16_t> values) {
  if (values.size() != 3) {
    Log::Warning("Received incorrect data signature for Quaternion upcast: Expected 3 shorts, received {0}",
                 values.size());
    return Vector3(0.f);
  }
  return UpcastToVec3(values, kFullTurn);
}

void DowncastToBuffer(const Vector3& vector, float maxVal) {
  for (const int16_t value : Downcast(vector, maxVal)) ByteBuffer::Write(value);
}

Vector3 UpcastVec3FromBuffer(float maxVal) {
  // Braces evaluate left to right, so x, y and z are read in the order DowncastToBuffer wrote
  // them.
  const std::array values{ByteBuffer::ReadShort(), ByteBuffer::ReadShort(), ByteBuffer::ReadShort()};
  return UpcastToVec3(values, maxVal);
}

}  // namespace NetworkCompression
