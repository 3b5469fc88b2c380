#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;

/// The game's arithmetic: always in float, with halves rounding to the even neighbour.
namespace Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float MaxValue = std::numeric_limits<float>::max();

/// 1 or -1; zero counts as positive, so that the result can always serve as a facing.
constexpr float Sign(float value) { return value >= 0.f ? 1.f : -1.f; }

/// Unlike std::clamp these accept crossed limits, and test the lower one first.
constexpr float Clamp(float value, float min, float max) { return value < min ? min : value > max ? max : value; }
constexpr int Clamp(int value, int min, int max) { return value < min ? min : value > max ? max : value; }
constexpr float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }

inline float Round(float value) { return std::nearbyint(value); }
/// Truncates. What no int can hold, or is not a number, gives the lowest int.
constexpr int ToInt(float value) {
  return value >= -2147483648.f && value < 2147483648.f ? static_cast<int>(value) : std::numeric_limits<int>::min();
}
inline int RoundToInt(float value) { return ToInt(Round(value)); }
inline int FloorToInt(float value) { return ToInt(std::floor(value)); }
inline int CeilToInt(float value) { return ToInt(std::ceil(value)); }

constexpr float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }
constexpr float Lerp(float from, float to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
inline Vector2 Lerp(Vector2 from, Vector2 to, float t) { return from + (to - from) * Clamp01(t); }
inline Vector3 Lerp(Vector3 from, Vector3 to, float t) { return from + (to - from) * Clamp01(t); }
constexpr float InverseLerp(float from, float to, float value) {
  return from == to ? 0.f : Clamp01((value - from) / (to - from));
}
constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  return LerpUnclamped(from, to, t * t * (3.f - 2.f * t));
}

/// Wraps `value` into 0..length.
inline float Repeat(float value, float length) {
  return Clamp(value - std::floor(value / length) * length, 0.f, length);
}
inline float PingPong(float value, float length) { return length - std::abs(Repeat(value, 2.f * length) - length); }
/// The shortest turn between two angles, in degrees.
float DeltaAngle(float from, float to);
inline float LerpAngle(float from, float to, float t) { return from + DeltaAngle(from, to) * Clamp01(t); }

bool Approximately(float a, float b);

float MoveTowards(float current, float target, float maxDelta);
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);

/// A critically damped spring that reaches `target` in about `smoothTime` and never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);

/// The direction of `vector`; zero when it is too short to have one.
Vector2 Normalized(Vector2 vector);
Vector3 Normalized(Vector3 vector);
Vector2 ClampMagnitude(Vector2 vector, float maxLength);
/// Turns `vector` anticlockwise.
Vector2 Rotate(Vector2 vector, float degrees);

/// Smooth gradient noise, about 0..1.
float PerlinNoise(float x, float y);

}  // namespace Mathf
