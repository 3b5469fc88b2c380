#pragma once

#include "engine/core/math.h"

/// A linear map of the plane; mRC is row R, column C. Angles are radians, anticlockwise.
struct Matrix2x2 {
  float m00 = 0.f, m01 = 0.f, m10 = 0.f, m11 = 0.f;

  static const Matrix2x2 Identity;

  static Matrix2x2 Rotation(float angle) { return RotationFromVec2({std::cos(angle), std::sin(angle)}); }
  /// The rotation that turns (1, 0) into the unit vector `vec`.
  static Matrix2x2 RotationFromVec2(Vector2 vec) { return {vec.x, -vec.y, vec.y, vec.x}; }
  /// The clockwise angle: for Rotation(a) it is -a.
  static float Mat22GetAngle(const Matrix2x2& mat) { return std::atan2(mat.m01, mat.m00); }
  /// The zero matrix when there is no inverse.
  static Matrix2x2 Mat22Inverse(const Matrix2x2& mat) {
    const float determinant = mat.m00 * mat.m11 - mat.m01 * mat.m10;
    if (determinant == 0.f) return {};
    const float inverse = 1.f / determinant;
    return {mat.m11 * inverse, -mat.m01 * inverse, -mat.m10 * inverse, mat.m00 * inverse};
  }

  Vector2 operator*(Vector2 v) const { return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y}; }
  bool operator==(const Matrix2x2&) const = default;
};

inline constexpr Matrix2x2 Matrix2x2::Identity{1.f, 0.f, 0.f, 1.f};
