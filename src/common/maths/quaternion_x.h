#pragma once

#include <cmath>

#include <glm/gtc/quaternion.hpp>

/// Component arithmetic and reflections of quaternions.
namespace QuaternionX {

inline glm::quat Multiply(glm::quat q, float f) { return q * f; }
inline glm::quat Add(glm::quat q0, glm::quat q1) { return q0 + q1; }
inline glm::quat Subtract(glm::quat q0, glm::quat q1) { return q0 - q1; }
inline glm::quat Normalize(glm::quat q0) {
  return q0 * (1.f / std::sqrt(q0.x * q0.x + q0.y * q0.y + q0.z * q0.z + q0.w * q0.w));
}

/// The rotation as seen in mirrors across the named axes.
inline glm::quat Reflect(glm::quat quaternion, bool flipX, bool flipY, bool flipZ) {
  if (flipY != flipZ) quaternion.x = -quaternion.x;
  if (flipX != flipZ) quaternion.y = -quaternion.y;
  if (flipX != flipY) quaternion.z = -quaternion.z;
  return quaternion;
}

/// From a rotation relative to `rotation` to one in the world, and back.
inline glm::quat TransformRotation(glm::quat rotation, glm::quat localRotation) { return rotation * localRotation; }
inline glm::quat InverseTransformRotation(glm::quat rotation, glm::quat worldRotation) {
  return glm::inverse(rotation) * worldRotation;
}

}  // namespace QuaternionX
