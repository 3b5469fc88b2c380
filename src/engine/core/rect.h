/*
 * Provides two upright shapes: a flat rectangle stored as corner and size, and a box stored as
 * centre and half size. Their other limits are computed on demand, so changing a field leaves
 * nothing stale.
 */
#pragma once

#include "engine/core/math.h"

/// An upright rectangle, from its lower left corner.
struct Rect {
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

  // The corners are not sorted: swapped ones give a negative size, and such a rectangle contains
  // no point.
  static Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {xMax(), yMax()}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return min() + size() * 0.5f; }

  // The upper edges are left out, so a point on the border of two adjoining rectangles belongs to
  // just one.
  bool Contains(Vector2 point) const { return point.x >= x && point.x < xMax() && point.y >= y && point.y < yMax(); }
  bool Overlaps(const Rect& other) const {
    return other.xMax() > x && other.x < xMax() && other.yMax() > y && other.y < yMax();
  }
  bool operator==(const Rect&) const = default;
};

/// An upright box in the world, from its centre.
struct Bounds {
  Vector3 center;
  Vector3 extents;  ///< Half the size.

  static Bounds MinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.f; }

  // The box only grows, and whatever it held before stays inside, including the centre of a box
  // without size.
  void Encapsulate(Vector3 point) { *this = MinMax(glm::min(min(), point), glm::max(max(), point)); }
  void Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
  }

  /// Both tests ignore depth.
  bool Contains(Vector2 point) const { return Intersects({Vector3(point, 0.f), {}}); }
  bool Intersects(const Bounds& other) const {
    // Touching counts here, unlike in Rect: half sizes 1 and 2 meet when the centres are exactly 3
    // apart.
    return std::abs(center.x - other.center.x) <= extents.x + other.extents.x &&
           std::abs(center.y - other.center.y) <= extents.y + other.extents.y;
  }
};
