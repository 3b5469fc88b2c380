/*
 * Remaps values along parts of a sine wave, eases, steps towards targets and evaluates splines.
 * SineRemapLerp picks a stretch of the wave, maps the value to an angle on it and maps the height
 * there to the result range. The two spline functions with a tension share one polynomial and
 * differ only in the weights they pass to it.
 */
#include "common/maths/mathf_x.h"

#include "common/maths/vector_x.h"

namespace {

constexpr float QuarterTurn = Mathf::PI / 2.f;
constexpr float ThreeQuarterTurn = 3.f * QuarterTurn;

/// A stretch of the sine wave, and the wave's heights at its two ends.
struct SineStretch {
  float startAngle, startHeight, endAngle, endHeight;
};

// In ends where the wave is steepest, and Out starts there. InOut runs backwards from 270 to 90
// degrees, over which the sine still climbs from -1 to 1.
SineStretch StretchOf(MathfX::SineRemapEaseType easeType) {
  switch (easeType) {
    case MathfX::SineRemapEaseType::In: return {ThreeQuarterTurn, -1.f, MathfX::tau, 0.f};
    case MathfX::SineRemapEaseType::Out: return {0.f, 0.f, QuarterTurn, 1.f};
    default: return {ThreeQuarterTurn, -1.f, QuarterTurn, 1.f};
  }
}

}  // namespace

// Easing in, 0.5 becomes 315 degrees with a height of -0.707, and so 0.293 of the result range.
// `valueStart` and `valueEnd` must differ, as the remap divides by their difference.
float MathfX::SineRemapLerp(float value, SineRemapEaseType easeType, float valueStart, float valueEnd,
                            float resultStart, float resultEnd) {
  const SineStretch stretch = StretchOf(easeType);
  const float angle = LinearRemapLerp(value, valueStart, valueEnd, stretch.startAngle, stretch.endAngle);
  return LinearRemapLerp(std::sin(angle), stretch.startHeight, stretch.endHeight, resultStart, resultEnd);
}

// The same as 1 - cos(t * 90 degrees): it starts flat and ends steep.
float MathfX::EaseInCurve(float t) { return 1.f - std::sin((Mathf::Clamp01(t) + 1.f) * QuarterTurn); }

float MathfX::EaseOutCurve(float t) { return std::sin(Mathf::Clamp01(t) * QuarterTurn); }

float MathfX::EaseInOutCurve(float t) {
  return std::sin(Mathf::Clamp01(t) * Mathf::PI + ThreeQuarterTurn) * 0.5f + 0.5f;
}

float MathfX::BounceCurve(float t) {
  constexpr float Sweep = 1.25f, StartAngle = -1.5142477f, Amplitude = 0.6f;
  // The sine only comes near 0 and 1 at the ends, so they are returned exactly. The crest of 1.2
  // lies near t = 0.79.
  if (t <= 0.f || t >= 1.f) return Mathf::Clamp01(t);
  return std::sin(t * Mathf::PI * Sweep + StartAngle) * Amplitude + Amplitude;
}

Vector3 MathfX::MoveTowardsClamped(Vector3 current, Vector3 target, float maxDistanceDelta, float maxMagnitude) {
  const Vector3 way = target - current;
  const float distance = glm::length(way);
  // The check for zero protects the division below even when the step is negative.
  if (maxDistanceDelta >= distance || distance == 0.f) return target;
  // Drags first and steps afterwards. From 0 to 10 with a leash of 4 and a step of 1, it is pulled
  // to 6 and ends at 7.
  if (distance > maxMagnitude) current += way - VectorX::ClampedToMagnitude(way, maxMagnitude);
  return current + way / distance * maxDistanceDelta;
}

Vector3 MathfX::CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  return 0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * (t * t) +
                 (-p0 + 3.f * p1 - 3.f * p2 + p3) * (t * t * t));
}

// The tension scales the slopes at both ends: `tension * (p2 - p0)` at `p1` and `tension * (p3 -
// p1)` at `p2`. At 0 the curve leaves and arrives with no speed.
Vector3 MathfX::CubicEvaluate_(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector4 coef, float tension) {
  return coef.x * p1 + coef.y * tension * (p2 - p0) +
         coef.z * (2.f * tension * p0 + (tension - 3.f) * p1 + (3.f - 2.f * tension) * p2 - tension * p3) +
         coef.w * (-tension * p0 + (2.f - tension) * p1 + (tension - 2.f) * p2 + tension * p3);
}

Vector3 MathfX::Cubic(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t, float tension) {
  return CubicEvaluate_(p0, p1, p2, p3, {1.f, t, t * t, t * t * t}, tension);
}

Vector3 MathfX::CubicDeravative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t, float tension) {
  // These are the derivatives of 1, t, t² and t³. The result is the change per unit of t, not a
  // unit direction.
  return CubicEvaluate_(p0, p1, p2, p3, {0.f, 1.f, 2.f * t, 3.f * t * t}, tension);
}

float MathfX::Bezier(std::span<const float> p, float t) { return VectorX::BezierCurve(p, t); }
