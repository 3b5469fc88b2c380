/*
 * Defines the named clockwise turns and the even-paced blend between two rotations. The turns are
 * built from a negative full turn in radians, so a clockwise quarter is (0, -1) up to rounding.
 */
#include "common/maths/complex_angle.h"

#include "engine/fields/reflect.h"

REFLECT(ComplexAngle) {
  FIELD(r);
  FIELD(i);
}

const ComplexAngle ComplexAngle::zero = FromEuler(0.f);
const ComplexAngle ComplexAngle::radian = FromEuler(1.f);
const ComplexAngle ComplexAngle::cwDegree = FromEuler(cwRevRadians / cwRevDegrees);
const ComplexAngle ComplexAngle::cwQuarter = FromEuler(cwRevRadians * 0.25f);
const ComplexAngle ComplexAngle::cwHalf = FromEuler(cwRevRadians * 0.5f);
const ComplexAngle ComplexAngle::cwThreeQuarters = FromEuler(cwRevRadians * 0.75f);
const ComplexAngle ComplexAngle::cwRev = FromEuler(cwRevRadians);

ComplexAngle ComplexAngle::Slerp(ComplexAngle a, ComplexAngle b, float t) {
  constexpr float NearlyEqual = 0.9995f, NearlyOpposite = -0.995f;
  t = Mathf::Clamp01(t);
  const float dot = glm::dot(a.direction(), b.direction());
  // Within about 1.8 degrees `b - a * dot` is almost zero and normalising it would be unstable.
  if (dot > NearlyEqual) return Nlerp(a, b, t);

  // The unit vector a quarter turn from `a`, on the side of `b`. From (1, 0) to (0, 1) at t = 0.5
  // it is (0, 1), and the result is (0.707, 0.707).
  const ComplexAngle across = dot < NearlyOpposite ? ComplexAngle{-a.i, a.r} : (b - a * dot).normalize();
  const float angle = t * std::acos(Mathf::Clamp(dot, -1.f, 1.f));
  return a * std::cos(angle) + across * std::sin(angle);
}

std::string ComplexAngle::ToString() const { return Format("({0}, {1})", r, i); }
