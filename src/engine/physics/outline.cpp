#include "engine/physics/outline.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/box2d_convert.h"

namespace {

/// Shapes that differ by less than this, a thirtieth of a pixel, are the same shape.
constexpr float Tolerance = 0.001f;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

/// Twice the area of the triangle; positive when its corners run counter-clockwise.
float Turn(Vector2 a, Vector2 b, Vector2 c) { return Cross(b - a, c - a); }

std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
  std::ranges::sort(points, [](Vector2 a, Vector2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  std::vector<Vector2> hull;
  for (int half = 0; half < 2; ++half) {
    const size_t start = hull.size();
    for (const Vector2& point : points) {
      while (hull.size() >= start + 2 && Turn(hull[hull.size() - 2], hull.back(), point) <= 0.f) hull.pop_back();
      hull.push_back(point);
    }
    hull.pop_back();
    std::ranges::reverse(points);
  }
  return hull;
}

void DropFlattestCorner(std::vector<Vector2>& hull) {
  const size_t count = hull.size();
  const auto area = [&](size_t i) { return Turn(hull[(i + count - 1) % count], hull[i], hull[(i + 1) % count]); };
  size_t flattest = 0;
  for (size_t i = 1; i < count; ++i) {
    if (area(i) < area(flattest)) flattest = i;
  }
  hull.erase(hull.begin() + std::ptrdiff_t(flattest));
}

std::optional<float> CastCircle(Vector2 center, float radius, Vector2 from, Vector2 to) {
  const Vector2 start = from - center;
  const Vector2 line = to - from;
  const float outside = glm::dot(start, start) - radius * radius;
  if (outside <= 0.f) return 0.f;
  const float lengthSquared = glm::dot(line, line);
  const float along = glm::dot(start, line);
  const float discriminant = along * along - lengthSquared * outside;
  if (along >= 0.f || discriminant < 0.f) return std::nullopt;
  const float fraction = (-along - std::sqrt(discriminant)) / lengthSquared;
  return fraction <= 1.f ? std::optional(fraction) : std::nullopt;
}

}  // namespace

Outline Outline::Circle(Vector2 center, float radius) {
  return {.points = {center}, .count = 1, .radius = radius, .box = {center - radius, center + radius}};
}

Outline Outline::Rectangle(const Aabb& box) {
  return {.points = {box.min, Vector2(box.max.x, box.min.y), box.max, Vector2(box.min.x, box.max.y)},
          .count = 4,
          .box = box,
          .fillsBox = true};
}

Outline Outline::Hull(std::span<const Vector2> points) {
  if (points.size() < 3) return {};
  std::vector<Vector2> hull = ConvexHull({points.begin(), points.end()});
  if (hull.size() < 3) return {};
  while (hull.size() > MaxPoints) DropFlattestCorner(hull);

  Outline outline{.count = int(hull.size()), .box = {hull[0], hull[0]}};
  std::ranges::copy(hull, outline.points.begin());
  for (const Vector2& point : hull) outline.box = {glm::min(outline.box.min, point), glm::max(outline.box.max, point)};
  return outline;
}

bool Outline::Overlaps(const Outline& other) const {
  if (count == 0 || other.count == 0 || !box.Overlaps(other.box)) return false;
  if (fillsBox && other.fillsBox) return true;

  const auto mine = ToBox2D(points);
  const auto theirs = ToBox2D(other.points);
  b2DistanceInput input{};
  input.proxyA.Set(mine.data(), count, radius);
  input.proxyB.Set(theirs.data(), other.count, other.radius);
  input.transformA.SetIdentity();
  input.transformB.SetIdentity();
  input.useRadii = true;
  b2SimplexCache cache{};
  b2DistanceOutput output{};
  b2Distance(&output, &cache, &input);
  return output.distance < Tolerance;
}

std::optional<float> Outline::Cast(Vector2 from, Vector2 to) const {
  if (count == 0) return std::nullopt;
  if (IsCircle()) return CastCircle(points[0], radius, from, to);

  // Clip the segment against each edge in turn.
  float enter = 0.f;
  float leave = 1.f;
  for (int i = 0; i < count; ++i) {
    const Vector2 edge = points[(i + 1) % count] - points[i];
    const float depth = Cross(edge, from - points[i]);
    const float approach = Cross(edge, to - from);
    if (approach > 0.f) {
      enter = std::max(enter, -depth / approach);
    } else if (approach < 0.f) {
      leave = std::min(leave, -depth / approach);
    } else if (depth < 0.f) {
      return std::nullopt;
    }
  }
  return enter <= leave ? std::optional(enter) : std::nullopt;
}

Outline Outline::RelativeTo(Vector2 origin, float radians) const {
  const b2Transform frame(ToBox2D(origin), b2Rot(radians));
  Outline relative{.count = count, .radius = radius, .box = {}};
  for (int i = 0; i < count; ++i) relative.points[i] = FromBox2D(b2MulT(frame, ToBox2D(points[i])));
  return relative;
}

bool Outline::Resembles(const Outline& other) const {
  if (count != other.count || std::abs(radius - other.radius) > Tolerance) return false;
  const auto theirs = std::span(other.points).first(count);
  return std::ranges::all_of(std::span(points).first(count), [&](Vector2 point) {
    return std::ranges::any_of(theirs, [&](Vector2 candidate) { return glm::distance(point, candidate) <= Tolerance; });
  });
}
