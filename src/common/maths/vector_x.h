#pragma once

#include <optional>
#include <span>

#include "engine/core/math.h"

struct Ray2D {
  Vector2 origin;
  Vector2 direction;
};

/// Small operations on vectors. None changes its argument.
namespace VectorX {

// A copy with components replaced or multiplied. The generic ones take float and integer vectors of any size.

template <class V>
V RepX(V v, typename V::value_type x) {
  v.x = x;
  return v;
}
template <class V>
V RepY(V v, typename V::value_type y) {
  v.y = y;
  return v;
}
template <class V>
V RepZ(V v, typename V::value_type z) {
  v.z = z;
  return v;
}
inline Vector3 RepXY(Vector3 v, float x, float y) { return {x, y, v.z}; }
inline Vector3 RepXZ(Vector3 v, float x, float z) { return {x, v.y, z}; }
inline Vector3 RepYZ(Vector3 v, float y, float z) { return {v.x, y, z}; }

template <class V>
V ScaleX(V v, float x) {
  return RepX(v, v.x * x);
}
template <class V>
V ScaleY(V v, float y) {
  return RepY(v, v.y * y);
}
inline Vector3 ScaleZ(Vector3 v, float z) { return RepZ(v, v.z * z); }
inline Vector3 ScaleXY(Vector3 v, float x, float y) { return v * Vector3(x, y, 1.f); }
inline Vector3 ScaleXZ(Vector3 v, float x, float z) { return v * Vector3(x, 1.f, z); }
inline Vector3 ScaleYZ(Vector3 v, float y, float z) { return v * Vector3(1.f, y, z); }

// Conversions.

inline Vector3 V2ToV3(Vector2 a, float z) { return {a, z}; }
inline Vector4 V2ToV4(Vector2 a, float z, float w) { return {a, z, w}; }
inline Vector4 V3ToV4(Vector3 a, float w) { return {a, w}; }
inline Vector2 xy(Vector3 a) { return a; }
inline Vector2 xz(Vector3 a) { return {a.x, a.z}; }
inline Vector3 xyz(Vector4 a) { return a; }
/// `a` laid on the ground plane at height `n`.
inline Vector3 xNy(Vector2 a, float n = 0.f) { return {a.x, n, a.y}; }

// Component by component.

inline float Min(Vector2 a) { return std::min(a.x, a.y); }
inline float Max(Vector2 a) { return std::max(a.x, a.y); }
inline float Min(Vector3 a) { return std::min({a.x, a.y, a.z}); }
inline float Max(Vector3 a) { return std::max({a.x, a.y, a.z}); }
inline Vector2 Min(Vector2 a, Vector2 b) { return glm::min(a, b); }
inline Vector2 Max(Vector2 a, Vector2 b) { return glm::max(a, b); }
inline Vector3 Multiply(Vector3 a, Vector3 b) { return a * b; }
inline Vector3 Reciprocal(Vector3 a) { return 1.f / a; }
inline Vector3 Abs(Vector3 a) { return glm::abs(a); }
inline Vector2 Rounded(Vector2 a) { return {Mathf::Round(a.x), Mathf::Round(a.y)}; }

// Geometry.

/// A quarter turn clockwise.
inline Vector2 Cross(Vector2 a) { return {a.y, -a.x}; }
/// Two vectors at right angles to `forward` and to each other; not normalised.
void OrthoNormal(Vector3 forward, Vector3& up, Vector3& right);
/// Where the rays' lines cross, even behind their origins; nothing for parallel ones.
std::optional<Vector2> IntersectionWith(const Ray2D& first, const Ray2D& second);

template <class V>
V ClampedToMagnitude(V a, float magClamp) {
  return glm::dot(a, a) <= magClamp * magClamp ? a : Mathf::Normalized(a) * magClamp;
}
inline bool IsCloseTo(Vector2 a, Vector2 b, float maxDist) { return glm::dot(a - b, a - b) < maxDist * maxDist; }
/// The earliest of equals wins; an empty list gives zero.
Vector2 ClosestTo(std::span<const Vector2> points, Vector2 target);

// Interpolation.

inline Vector3 V3LerpNoClamp(Vector3 from, Vector3 to, float t) { return from + (to - from) * t; }
inline float V3InverseLerpUnclamped(Vector3 a, Vector3 b, Vector3 value) {
  return glm::dot(b - a, value - a) / glm::dot(b - a, b - a);
}
/// The Bezier curve of two or more points. Only between two is `t` clamped.
Vector3 BezierCurve(std::span<const Vector3> p, float t);
float BezierCurve(std::span<const float> p, float t);

}  // namespace VectorX

/// Named directions. R and L, U and D, F and B stand for right and left, up and down, forward and back.
namespace Vector2X {

inline constexpr Vector2 one(1, 1), zero(0, 0), right(1, 0), left(-1, 0), up(0, 1), down(0, -1);
inline constexpr Vector2 RU(1, 1), RD(1, -1), LU(-1, 1), LD(-1, -1);
inline constexpr Vector2 maxValue(Mathf::MaxValue), positiveInfinity(Mathf::Infinity);

inline void Normalize(Vector2 vector, Vector2& result) { result = Mathf::Normalized(vector); }
inline void Multiply(Vector2 a, Vector2 b, Vector2& result) { result = a * b; }
inline void Multiply(Vector2 a, float factor, Vector2& result) { result = a * factor; }
inline void Subtract(Vector2 a, Vector2 b, Vector2& result) { result = a - b; }
inline void Add(Vector2 a, Vector2 b, Vector2& result) { result = a + b; }

}  // namespace Vector2X

namespace Vector3X {

inline constexpr Vector3 one(1, 1, 1), zero(0, 0, 0);
inline constexpr Vector3 right(1, 0, 0), left(-1, 0, 0), up(0, 1, 0), down(0, -1, 0), forward(0, 0, 1),
    backward(0, 0, -1);
inline constexpr Vector3 RUF(1, 1, 1), RDF(1, -1, 1), LUF(-1, 1, 1), LDF(-1, -1, 1);
inline constexpr Vector3 RUB(1, 1, -1), RDB(1, -1, -1), LUB(-1, 1, -1), LDB(-1, -1, -1);

}  // namespace Vector3X

namespace Vector4X {

inline constexpr Vector4 one(1, 1, 1, 1), zero(0, 0, 0, 0);
inline constexpr Vector4 right(1, 0, 0, 0), left(-1, 0, 0, 0), up(0, 1, 0, 0), down(0, -1, 0, 0);
inline constexpr Vector4 forward(0, 0, 1, 0), backward(0, 0, -1, 0);

}  // namespace Vector4X
