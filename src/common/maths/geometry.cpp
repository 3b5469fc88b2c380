/*
 * Tests points, segments, rays, spheres and boxes against each other, and finds nearest points and
 * enclosing boxes. For culling, CalculateFrustumPlanes has to run first: the sphere and box tests
 * read its planes and rely on their normals being unit length and facing inwards. The ray tests
 * work in multiples of the ray's direction, so their distances are lengths only when that
 * direction is normalised.
 */
#include "common/maths/geometry.h"

#include <glm/gtc/matrix_access.hpp>

#include "common/maths/mathf_x.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"

bool MathfX::CheckPointInVolume(Vector3 localPos, Vector3 extents) {
  return glm::all(glm::lessThanEqual(glm::abs(localPos), extents));
}

Vector3 MathfX::ClosestPointLineSegment(Vector3 point, Vector3 start, Vector3 end) {
  const Vector3 way = end - start;
  // A segment of no length would make the division below 0 / 0.
  if (way == Vector3(0.f)) return start;
  // The projection of the point as a fraction of the segment. For (1, 3, 0) against (0, 0, 0) to
  // (4, 0, 0) it is 4 / 16 = 0.25, which gives (1, 0, 0).
  const float along = glm::dot(point - start, way) / glm::dot(way, way);
  return along > 1.f ? end : Mathf::Lerp(start, end, along);
}

Vector2 MathfX::ClosestPointLineSegment2D(Vector2 point, Vector2 start, Vector2 end) {
  return ClosestPointLineSegment({point, 0.f}, {start, 0.f}, {end, 0.f});
}

bool MathfX::IntersectSegmentRectangle(Vector2 seg0, Vector2 seg1, Vector2 rectMin, Vector2 rectMax) {
  // Normal and offset describe the endless line through the segment: the sum is 0 on it and has
  // opposite signs on its two sides.
  const Vector2 normal(seg1.y - seg0.y, seg0.x - seg1.x);
  const float offset = seg0.y * seg1.x - seg0.x * seg1.y;
  int cornersAbove = 0;
  for (const Vector2& corner : {rectMin, Vector2(rectMin.x, rectMax.y), Vector2(rectMax.x, rectMin.y), rectMax}) {
    cornersAbove += glm::dot(normal, corner) + offset >= 0.f;
  }
  // With all corners on one side the line misses the rectangle. Otherwise the line crosses it, but
  // the segment may stop short, so the boxes around both must overlap too.
  if (cornersAbove == 0 || cornersAbove == 4) return false;
  return !glm::any(glm::greaterThan(glm::min(seg0, seg1), rectMax)) &&
         !glm::any(glm::lessThan(glm::max(seg0, seg1), rectMin));
}

// The Möller-Trumbore test, which hits triangles from either face. On a hit x is the weight of
// `triVert2`, y that of `triVert3` and z that of `triVert1`.
bool MathfX::IntersectRayTriangle(const Ray& ray, Vector3 triVert1, Vector3 triVert2, Vector3 triVert3,
                                  Vector3& barycentricCoord, float& distance) {
  barycentricCoord = Vector3(0.f);
  distance = 0.f;

  const Vector3 edge1 = triVert2 - triVert1;
  const Vector3 edge2 = triVert3 - triVert1;
  const Vector3 p = glm::cross(ray.direction, edge2);
  const float determinant = glm::dot(edge1, p);
  // A determinant near zero means that the ray runs parallel to the triangle or that the triangle
  // has no area.
  if (std::abs(determinant) < epsilon) return false;

  const float inverse = 1.f / determinant;
  const Vector3 toOrigin = ray.origin - triVert1;
  const float u = barycentricCoord.x = inverse * glm::dot(toOrigin, p);
  if (u < 0.f || u > 1.f) return false;

  const Vector3 q = glm::cross(toOrigin, edge1);
  const float v = barycentricCoord.y = inverse * glm::dot(ray.direction, q);
  if (v < 0.f || u + v > 1.f) return false;

  distance = inverse * glm::dot(edge2, q);
  if (distance < 0.f) return false;
  barycentricCoord.z = 1.f - u - v;
  return true;
}

// Narrows the range from `min` to `max` by the stretch in which the ray is between the two faces
// of each axis. The box is hit if something is left after all three and it is not wholly behind
// the origin.
bool MathfX::IntersectRayAABB(const Ray& ray, const Bounds& bounds, float min, float max) {
  for (int axis = 0; axis < 3; ++axis) {
    const float toLow = bounds.min()[axis] - ray.origin[axis];
    const float toHigh = bounds.max()[axis] - ray.origin[axis];
    // A ray that runs along this pair of faces can never enter from outside. When it starts
    // strictly between them, a zero component gives infinite limits below, which leave the range
    // as it was.
    if (std::abs(ray.direction[axis]) < epsilon && (toLow > 0.f || toHigh < 0.f)) return false;

    const float inverse = 1.f / ray.direction[axis];
    min = std::max(min, std::min(toLow * inverse, toHigh * inverse));
    max = std::min(max, std::max(toLow * inverse, toHigh * inverse));
    if (min > max || max < 0.f) return false;
  }
  return true;
}

void MathfX::CalculateFrustumPlanes(const glm::mat4& viewProjection, FrustumPlanes& planes) {
  for (int i = 0; i < std::ssize(planes); ++i) {
    const float side = i % 2 == 0 ? 1.f : -1.f;
    // A visible point has -w <= x <= w in clip space, so w + x >= 0 is the left plane and w - x >=
    // 0 the right one; the next rows give the other pairs. The near plane built this way assumes a
    // clip depth from -1 to 1.
    const Vector4 plane = glm::row(viewProjection, 3) + side * glm::row(viewProjection, i / 2);
    const float length = glm::length(Vector3(plane));
    // The offset is scaled with the normal, so that signed distances come out in world units and
    // can be compared with a radius.
    planes[i] = {Vector3(plane) / length, plane.w / length};
  }
}

// True means that no single plane rules the sphere out; one just beyond a corner of the frustum
// can still pass.
bool MathfX::IntersectFrustumSphere(Vector3 spherePos, float sphereRadius, const FrustumPlanes& frustumPlanes) {
  return std::ranges::none_of(frustumPlanes,
                              [&](const Plane& plane) { return plane.SignedDistanceTo(spherePos) < -sphereRadius; });
}

bool MathfX::IntersectFrustumCube(Vector3 boxPos, Vector3 boxAxisX, Vector3 boxAxisY, Vector3 boxAxisZ,
                                  Vector3 boxExtents, const FrustumPlanes& frustumPlanes) {
  return std::ranges::none_of(frustumPlanes, [&](const Plane& plane) {
    const auto inwards = [&](Vector3 axis, float extent) {
      return axis * extent * Mathf::Sign(glm::dot(axis, plane.normal));
    };
    // The corner that reaches furthest along the plane's normal. If even this one is outside, the
    // whole box is. The axes must be unit vectors for the extents to be half sizes.
    const Vector3 innermostCorner =
        boxPos + inwards(boxAxisX, boxExtents.x) + inwards(boxAxisY, boxExtents.y) + inwards(boxAxisZ, boxExtents.z);
    return plane.SignedDistanceTo(innermostCorner) < 0.f;
  });
}

glm::quat MathfX::LockedAxisBillboard(Vector3 position, Vector3 forward, Vector3 eye) {
  // The first argument is kept exactly; the second only settles the turn about it.
  return glm::quatLookAtLH(Mathf::Normalized(forward), Mathf::Normalized(eye - position));
}

Bounds MathfX::GetWorldBounds(Ref<SceneObject> object) {
  Bounds bounds{object->position(), Vector3(0.f)};
  if (const auto renderer = object->GetComponent<Renderer>()) {
    const Rect area = renderer->bounds();
    // Replaces the starting point and does not grow it, so a position outside the drawn area does
    // not stretch the box.
    bounds = Bounds::MinMax({area.min(), object->z()}, {area.max(), object->z()});
  }
  for (const Ref<SceneObject>& child : object->children()) bounds.Encapsulate(GetWorldBounds(child));
  return bounds;
}
