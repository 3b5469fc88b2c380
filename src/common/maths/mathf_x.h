#pragma once

#include <span>

#include "engine/core/math.h"

/// The scalar maths, easing and splines that the engine's Mathf lacks. Geometric tests are in geometry.h.
namespace MathfX {

inline constexpr float tau = 2.f * Mathf::PI;
inline constexpr float radsPerDeg = Mathf::Deg2Rad;
inline constexpr float epsilon = 0.000001f;

// Scalars.

/// A floored modulo: the result has the sign of `modulus`.
inline float Modulus(float value, float modulus) { return value - std::floor(value / modulus) * modulus; }
/// `left` brought into 0 up to `right`, which must not be 0.
constexpr int Wrap(int left, int right) { return (left % right + right) % right; }
inline float Wrap(float left, float right) { return std::fmod(std::fmod(left, right) + right, right); }

/// How far `value` lies from `min` to `max`; not clamped.
constexpr float Percent(float min, float max, float value) { return (value - min) / (max - min); }
inline bool CloseTo(float source, float other, float maxDist) { return std::abs(source - other) < maxDist; }
inline bool EqualAbs(float a, float b, float tolerance = epsilon) { return CloseTo(a, b, tolerance); }
constexpr float Step(float edge, float x) { return x < edge ? 0.f : 1.f; }

constexpr float Max(float a, float b, float c) { return std::max({a, b, c}); }
template <class... More>
constexpr float Min(float a, float b, More... more) {
  return std::min({a, b, more...});
}

// Remapping one range to another. Neither is clamped.

enum class SineRemapEaseType { In, Out, InOut };

constexpr float LinearRemapLerp(float value, float valueStart = 0.f, float valueEnd = 1.f, float resultStart = 0.f,
                                float resultEnd = 1.f) {
  return Percent(valueStart, valueEnd, value) * (resultEnd - resultStart) + resultStart;
}
float SineRemapLerp(float value, SineRemapEaseType easeType = SineRemapEaseType::InOut, float valueStart = 0.f,
                    float valueEnd = 1.f, float resultStart = 0.f, float resultEnd = 1.f);

// Easing from 0 to 1, with `t` clamped.

float EaseInCurve(float t);
float EaseOutCurve(float t);
float EaseInOutCurve(float t);
/// Overshoots to 1.2 and comes back.
float BounceCurve(float t);

// Motion.

/// The force of a damped spring, for floats and vectors alike.
template <class Value>
Value ForceAtEndsOfSpring(float springConst, Value currentSpringDisplacement, float dampingCoefficient,
                          Value velocity) {
  return -std::abs(springConst) * currentSpringDisplacement - std::abs(dampingCoefficient) * velocity;
}

/// One step towards `target`, after being dragged to within `maxMagnitude` of it as if on a leash.
Vector3 MoveTowardsClamped(Vector3 current, Vector3 target, float maxDistanceDelta, float maxMagnitude);

// Splines from `p1` (t = 0) to `p2` (t = 1).

Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
/// The cardinal spline and its derivative. A tension of 0.5 gives the Catmull-Rom spline.
Vector3 Cubic(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t, float tension);
Vector3 CubicDeravative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t, float tension);
/// What both are made of: `coef` weighs the four terms of the spline, (1, t, t², t³) for the point.
Vector3 CubicEvaluate_(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector4 coef, float tension);
/// See VectorX::BezierCurve.
float Bezier(std::span<const float> p, float t);

}  // namespace MathfX
