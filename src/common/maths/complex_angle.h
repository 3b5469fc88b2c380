#pragma once

#include <string>

#include "engine/core/math.h"

/// A rotation in the plane as a unit complex number. Angles are radians, anticlockwise; `cw` names clockwise turns.
struct ComplexAngle {
  float r = 0.f;  ///< The cosine.
  float i = 0.f;  ///< The sine.

  static constexpr float cwRevRadians = -2.f * Mathf::PI;
  static constexpr float cwRevDegrees = 360.f;
  static const ComplexAngle zero, radian, cwDegree, cwQuarter, cwHalf, cwThreeQuarters, cwRev;

  static ComplexAngle FromEuler(float angle) { return {std::cos(angle), std::sin(angle)}; }
  static ComplexAngle FromVec(Vector2 dir) { return FromVecPrenormalized(Mathf::Normalized(dir)); }
  static ComplexAngle FromVecXZ(Vector3 dir) { return FromVec({dir.x, dir.z}); }
  static ComplexAngle FromVecPrenormalized(Vector2 dir) { return {dir.x, dir.y}; }
  static ComplexAngle FromVecXYPrenormalized(Vector3 dir) { return {dir.x, dir.y}; }
  static ComplexAngle FromVecYZPrenormalized(Vector3 dir) { return {dir.y, dir.z}; }
  static ComplexAngle FromVecXZPrenormalized(Vector3 dir) { return {dir.x, dir.z}; }

  float euler() const { return std::atan2(i, r); }
  Vector2 direction() const { return {r, i}; }
  Vector3 directionXY() const { return {r, i, 0.f}; }
  Vector3 directionXZ() const { return {r, 0.f, i}; }
  Vector3 directionYZ() const { return {0.f, r, i}; }
  ComplexAngle normalize() const { return *this * (1.f / glm::length(direction())); }
  /// The opposite angle.
  ComplexAngle conjugate() const { return {r, -i}; }

  ComplexAngle operator+(ComplexAngle b) const { return {r + b.r, i + b.i}; }
  ComplexAngle operator-(ComplexAngle b) const { return {r - b.r, i - b.i}; }
  ComplexAngle operator*(float s) const { return {r * s, i * s}; }
  /// Adds the angles.
  ComplexAngle operator*(ComplexAngle b) const { return FromVecPrenormalized(*this * b.direction()); }
  /// Rotates the vector.
  Vector2 operator*(Vector2 b) const { return {r * b.x - i * b.y, r * b.y + i * b.x}; }

  /// The angle of `a` less that of `b`, within half a turn.
  static float GetEulerBetween(ComplexAngle a, ComplexAngle b) { return (a * b.conjugate()).euler(); }
  static ComplexAngle Nlerp(ComplexAngle a, ComplexAngle b, float t) { return (a + (b - a) * t).normalize(); }
  /// At an even pace round the circle; between opposite angles it goes anticlockwise.
  static ComplexAngle Slerp(ComplexAngle a, ComplexAngle b, float t);

  std::string ToString() const;
};
