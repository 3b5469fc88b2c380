#pragma once

#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/object.h"
#include "engine/core/rect.h"

struct Ray {
  Vector3 origin;
  Vector3 direction;
};

/// A point lies on the positive side when its signed distance is not negative.
struct Plane {
  Vector3 normal;
  float distance = 0.f;

  float SignedDistanceTo(Vector3 point) const { return glm::dot(normal, point) + distance; }
};

/// Intersection tests and searches for what is nearest.
namespace MathfX {

/// Left, right, bottom, top, near and far, all facing inwards.
using FrustumPlanes = std::array<Plane, 6>;

/// Whether the point lies in or on the box of those half sizes about the origin.
bool CheckPointInVolume(Vector3 localPos, Vector3 extents);
Vector3 ClosestPointLineSegment(Vector3 point, Vector3 start, Vector3 end);
Vector2 ClosestPointLineSegment2D(Vector2 point, Vector2 start, Vector2 end);

bool IntersectSegmentRectangle(Vector2 seg0, Vector2 seg1, Vector2 rectMin, Vector2 rectMax);
/// After a miss the two results hold what was worked out up to then.
bool IntersectRayTriangle(const Ray& ray, Vector3 triVert1, Vector3 triVert2, Vector3 triVert3,
                          Vector3& barycentricCoord, float& distance);
/// Whether the ray meets the box between its parameters `min` and `max`.
bool IntersectRayAABB(const Ray& ray, const Bounds& bounds, float min = -Mathf::MaxValue, float max = Mathf::MaxValue);

void CalculateFrustumPlanes(const glm::mat4& viewProjection, FrustumPlanes& planes);
bool IntersectFrustumSphere(Vector3 spherePos, float sphereRadius, const FrustumPlanes& frustumPlanes);
bool IntersectFrustumCube(Vector3 boxPos, Vector3 boxAxisX, Vector3 boxAxisY, Vector3 boxAxisZ, Vector3 boxExtents,
                          const FrustumPlanes& frustumPlanes);

/// The rotation that keeps `forward` and turns the object's up side towards the eye.
glm::quat LockedAxisBillboard(Vector3 position, Vector3 forward, Vector3 eye);
/// The box around every renderer in and below the object, and around the position of every part without one.
Bounds GetWorldBounds(Ref<SceneObject> object);

/// The nearest of the elements (a vector or ConstArray of handles) that `qualifies`; the first of equals wins. A
/// `length` of -1 means the whole count.
template <class Elements, class Filter>
auto GetClosestWhere(const Elements& elements, Vector3 worldPosition, int start, int length, Filter qualifies) {
  const int count = int(elements.end() - elements.begin());
  if (length == -1) length = count;
  if (start < 0 || start + length > count) throw std::out_of_range("The search runs past the elements");

  std::decay_t<decltype(*elements.begin())> closest;
  float closestSquared = Mathf::MaxValue;
  for (const auto& element : std::span(elements.begin() + start, length)) {
    if (!qualifies(element)) continue;
    const Vector3 way = element->position() - worldPosition;
    if (glm::dot(way, way) >= closestSquared) continue;
    closestSquared = glm::dot(way, way);
    closest = element;
  }
  return closest;
}

template <class Elements>
auto GetClosestObject(const Elements& elements, Vector3 worldPosition, int start = 0, int length = -1,
                      bool requiredActive = false) {
  return GetClosestWhere(elements, worldPosition, start, length,
                         [=](const auto& element) { return !requiredActive || element->activeInHierarchy(); });
}

template <class Elements>
auto GetClosestComponent(const Elements& elements, Vector3 worldPosition, int start = 0, int length = -1,
                         bool requiredActiveAndEnabled = false) {
  return GetClosestWhere(elements, worldPosition, start, length, [=](const auto& element) {
    return !requiredActiveAndEnabled || element->isActiveAndEnabled();
  });
}

template <class Elements>
auto GetClosestCollider(const Elements& colliders, Vector3 worldPosition, int start = 0, int length = -1,
                        bool requiredActiveAndEnabled = false) {
  return GetClosestComponent(colliders, worldPosition, start, length, requiredActiveAndEnabled);
}

}  // namespace MathfX
