/*
 * Works out perpendicular axes, line crossings, nearest points and Bezier curves. The float and
 * vector curves share one template.
 */
#include "common/maths/vector_x.h"

#include "engine/core/log.h"

namespace {

template <class Point>
Point EvaluateBezier(std::span<const Point> points, float t) {
  if (points.size() < 2) {
    Log::Error("WARNING: A class attempted to get a Bezier Curve with less than two points!");
    return Point(0.f);
  }
  if (points.size() == 2) return Mathf::Lerp(points[0], points[1], t);

  const float degree = float(points.size() - 1);
  Point sum(0.f);
  float binomial = 1.f;
  for (float i = 0.f; const Point& point : points) {
    sum += binomial * std::pow(1.f - t, degree - i) * std::pow(t, i) * point;
    // Steps from one binomial coefficient to the next without factorials: for four points the
    // weights run 1, 3, 3, 1.
    binomial = binomial * (degree - i) / (i + 1.f);
    ++i;
  }
  return sum;
}

/// The line of a ray as (a, b, c) with a * x + b * y = c.
Vector3 LineThrough(const Ray2D& ray) {
  const Vector2 normal = VectorX::Cross(ray.direction);
  return {normal, glm::dot(normal, ray.origin)};
}

}  // namespace

void VectorX::OrthoNormal(Vector3 forward, Vector3& up, Vector3& right) {
  const Vector3 size = glm::abs(forward);
  // Picks an axis that a nonzero `forward` cannot be parallel to, since the cross product would
  // then be zero. For (0, 0, 1) that is right.
  const Vector3 axis = size.x < size.y || size.x < size.z ? Vector3X::right
                       : size.y < size.z                  ? Vector3X::up
                                                          : Vector3X::forward;
  up = glm::cross(forward, axis);
  right = glm::cross(forward, up);
}

std::optional<Vector2> VectorX::IntersectionWith(const Ray2D& first, const Ray2D& second) {
  const Vector3 a = LineThrough(first);
  const Vector3 b = LineThrough(second);
  const float determinant = a.x * b.y - a.y * b.x;
  // Parallel lines give zero, and so does a ray without direction; the division below needs this
  // test first.
  if (determinant == 0.f) return std::nullopt;
  // Cramer's rule on the two line equations.
  return Vector2(b.y * a.z - a.y * b.z, a.x * b.z - b.x * a.z) * (1.f / determinant);
}

Vector2 VectorX::ClosestTo(std::span<const Vector2> points, Vector2 target) {
  // Taking the minimum of an empty range is undefined, so this must come first.
  if (points.empty()) return Vector2X::zero;
  return std::ranges::min(points, {}, [target](Vector2 point) { return glm::dot(point - target, point - target); });
}

Vector3 VectorX::BezierCurve(std::span<const Vector3> p, float t) { return EvaluateBezier(p, t); }

float VectorX::BezierCurve(std::span<const float> p, float t) { return EvaluateBezier(p, t); }
