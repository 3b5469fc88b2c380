/*
 * Converts points and rotations between a member's space and the world by its position and
 * rotation alone, with z offset but never rotated.
 */
#pragma once

#include "engine/engine.h"

/// Between an object's own space and the world, leaving its scale out.
namespace TransformX {

inline Vector3 TransformPointUnscaled(Ref<SceneMember> member, Vector3 localPosition) {
  return member->position() + Vector3(Mathf::Rotate(localPosition, member->rotation()), localPosition.z);
}
// Undoes the steps in reverse order: the position comes off before the rotation is turned back.
inline Vector3 InverseTransformPointUnscaled(Ref<SceneMember> member, Vector3 worldPosition) {
  const Vector3 offset = worldPosition - member->position();
  return {Mathf::Rotate(offset, -member->rotation()), offset.z};
}
// The sum is not wrapped: 350 and 20 give 370.
inline float TransformRotation(Ref<SceneMember> member, float localRotation) {
  return member->rotation() + localRotation;
}
inline float InverseTransformRotation(Ref<SceneMember> member, float worldRotation) {
  return worldRotation - member->rotation();
}
inline void ReplaceScaleX(Ref<SceneMember> member, float xScale) { member->setLocalScaleX(xScale); }

}  // namespace TransformX
