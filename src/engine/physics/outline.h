#pragma once

#include <array>
#include <optional>
#include <span>

#include "engine/core/math.h"

/// An upright box by its two corners.
struct Aabb {
  Vector2 min{0.f, 0.f};
  Vector2 max{0.f, 0.f};

  static Aabb Between(Vector2 a, Vector2 b) { return {glm::min(a, b), glm::max(a, b)}; }

  bool Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y;
  }
};

/// A convex shape in the plane: a circle (one point and a radius) or a polygon.
struct Outline {
  static constexpr int MaxPoints = 8;

  std::array<Vector2, MaxPoints> points{};
  int count = 0;  ///< 0 is no shape at all.
  float radius = 0.f;
  Aabb box;
  bool fillsBox = false;  ///< An upright rectangle, for which comparing boxes is the whole test.

  static Outline Circle(Vector2 center, float radius);
  static Outline Rectangle(const Aabb& box);
  /// The convex hull of the points, less its flattest corners if it has more than `MaxPoints`.
  static Outline Hull(std::span<const Vector2> points);

  bool IsCircle() const { return count == 1; }
  bool Overlaps(const Outline& other) const;
  /// How far along the segment, from 0 to 1, it first meets the shape.
  std::optional<float> Cast(Vector2 from, Vector2 to) const;

  /// The same shape as seen from a frame at `origin` that is turned by `radians`.
  Outline RelativeTo(Vector2 origin, float radians) const;
  bool Resembles(const Outline& other) const;
};
