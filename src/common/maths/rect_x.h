#pragma once

#include <array>
#include <span>

#include "engine/core/rect.h"

/// Small operations on rectangles. None changes its argument.
namespace RectX {

inline Rect RectOfSize(Vector2 size) { return {0.f, 0.f, size.x, size.y}; }
inline Rect RectOfCenterAndSize(Vector2 position, Vector2 size) {
  return {position.x - size.x / 2.f, position.y - size.y / 2.f, size.x, size.y};
}

// Tests against lists.

inline bool Overlaps(const Rect& rect, std::span<const Rect> others) {
  return std::ranges::any_of(others, [&rect](const Rect& other) { return rect.Overlaps(other); });
}
inline bool Contain(std::span<const Rect> rects, Vector2 point) {
  return std::ranges::any_of(rects, [point](const Rect& rect) { return rect.Contains(point); });
}

// Moving and growing.

inline Rect TranslatedBy(const Rect& rect, Vector2 offset) {
  return {rect.x + offset.x, rect.y + offset.y, rect.width, rect.height};
}
inline Rect RecenteredBy(const Rect& rect, Vector2 offset) { return TranslatedBy(rect, offset); }
inline Rect RecenteredTo(const Rect& rect, Vector2 newCenter) { return RectOfCenterAndSize(newCenter, rect.size()); }
inline Rect LerpPosition(const Rect& start, Vector2 endCenter, float t) {
  return RecenteredTo(start, Mathf::Lerp(start.center(), endCenter, t));
}
inline Rect LerpPosition(const Rect& start, const Rect& end, float t) { return LerpPosition(start, end.center(), t); }
/// The two edges of each axis share its growth equally.
inline Rect ExpandedFromCenterBy(const Rect& rect, Vector2 expansion) {
  return RectOfCenterAndSize(rect.center(), rect.size() + expansion);
}

// Points on the outline.

inline Vector2 XMinYMax(const Rect& rect) { return {rect.xMin(), rect.yMax()}; }
inline Vector2 XMaxYMin(const Rect& rect) { return {rect.xMax(), rect.yMin()}; }
inline Vector2 XMinYCtr(const Rect& rect) { return {rect.xMin(), rect.center().y}; }
inline Vector2 XMaxYCtr(const Rect& rect) { return {rect.xMax(), rect.center().y}; }
inline Vector2 XCtrYMin(const Rect& rect) { return {rect.center().x, rect.yMin()}; }
inline Vector2 XCtrYMax(const Rect& rect) { return {rect.center().x, rect.yMax()}; }

/// Anticlockwise from the bottom left.
inline std::array<Vector2, 4> CornerPoints(const Rect& rect) {
  return {rect.min(), XMaxYMin(rect), rect.max(), XMinYMax(rect)};
}
/// The same four corners, written into the first four places of `points`, which must hold them.
inline std::span<Vector2> CornerPoints(const Rect& rect, std::span<Vector2> points) {
  std::ranges::copy(CornerPoints(rect), points.subspan(0, 4).begin());
  return points;
}
/// Corners and the middles of the edges, clockwise from the bottom left.
inline std::array<Vector2, 8> BorderPoints(const Rect& rect) {
  return {rect.min(), XMinYCtr(rect), XMinYMax(rect), XCtrYMax(rect),
          rect.max(), XMaxYCtr(rect), XMaxYMin(rect), XCtrYMin(rect)};
}

}  // namespace RectX

namespace BoundsX {

inline void ShiftCenter(Bounds& bounds, float x, float y, float z) { bounds.center += Vector3(x, y, z); }

}  // namespace BoundsX
