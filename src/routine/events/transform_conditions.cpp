#include "routine/events/transform_conditions.h"

namespace {

Vector3 WorldDirection(const SceneObject& object, Vector3 local) {
  return {Mathf::Rotate(Vector2(local), object.rotation()), local.z};
}

float DegreesBetween(Vector3 a, Vector3 b) {
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * Mathf::Rad2Deg;
}

}  // namespace

bool TransformAtOrientation::isTrue() const {
  if (dirTform) {
    worldFwd = WorldDirection(*dirTform, {0.f, 0.f, 1.f});
    worldUp = WorldDirection(*dirTform, {0.f, 1.f, 0.f});
  }
  return DegreesBetween(WorldDirection(*tform, localFwd), worldFwd) <= tol &&
         DegreesBetween(WorldDirection(*tform, localUp), worldUp) <= tol;
}

bool TransformAtPosition::isTrue() const {
  if (targTform) targWorldPos = targTform->position();
  return glm::distance(tform->TransformPoint(localOrigin), targWorldPos) <= tol;
}
