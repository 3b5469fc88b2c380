#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/math.h"

/// Helpers on affine transforms, whose columns 0 to 2 are the axes and column 3 the translation.
namespace Matrix4x4X {

inline Vector3 GetAxisX(const glm::mat4& m) { return m[0]; }
inline Vector3 GetAxisY(const glm::mat4& m) { return m[1]; }
inline Vector3 GetAxisZ(const glm::mat4& m) { return m[2]; }
inline Vector3 GetPosition(const glm::mat4& m) { return m[3]; }

inline glm::mat4 Add(const glm::mat4& lhs, const glm::mat4& rhs) { return lhs + rhs; }

/// The matrix that turns a vector w into w x v.
inline glm::mat4 CrossProductMatrix(Vector3 v) {
  return {Vector4(0.f, -v.z, v.y, 0.f), Vector4(v.z, 0.f, -v.x, 0.f), Vector4(-v.y, v.x, 0.f, 0.f), Vector4(0.f)};
}

/// Transforms a point of the ground plane, and gives its new x and z as the first two components.
/// Only the x and z rows and columns are read: the point's height is 0 and its own y stands for z.
inline Vector3 MultiplyPoint2x4_XZPlane(const glm::mat4& m, Vector2 point) {
  return {m[0][0] * point.x + m[2][0] * point.y + m[3][0], m[0][2] * point.x + m[2][2] * point.y + m[3][2], 0.f};
}

/// Where the camera of a rigid view matrix stands.
inline Vector4 GetPositionFromViewMatrix(const glm::mat4& view) {
  return {-(GetPosition(view) * glm::mat3(view)), 1.f};
}

}  // namespace Matrix4x4X
