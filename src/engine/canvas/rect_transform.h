#pragma once

#include "engine/engine.h"

/// An object's rectangle about its pivot, and where that lies on the screen.
struct CanvasSpace {
  Rect rect;
  Vector2 origin{0.f};
  Vector2 xAxis{1.f, 0.f};
  Vector2 yAxis{0.f, 1.f};

  /// The space of any object on a canvas. One without a RectTransform fills its parent.
  static CanvasSpace Of(const SceneObject& object);
  CanvasSpace OfChild(const SceneObject& child) const;

  Vector2 ToScreen(Vector2 local) const { return origin + xAxis * local.x + yAxis * local.y; }
  Vector2 ToLocal(Vector2 screen) const;
  /// The upright box around it, in screen pixels.
  Rect ScreenRect() const;
};

/// Places an object on a canvas, in canvas units with y up. The object's own scale and rotation apply about the pivot;
/// its position does not count.
class RectTransform : public Component {
 public:
  /// From the anchors to the pivot.
  Vector2 anchoredPosition{0.f};
  /// Added to the distance between the anchors; with both in one spot, this is the size.
  Vector2 sizeDelta{0.f};
  /// Fractions of the parent's rectangle.
  Vector2 anchorMin{0.5f};
  Vector2 anchorMax{0.5f};
  /// A fraction of its own rectangle.
  Vector2 pivot{0.5f};

  CanvasSpace space() const { return CanvasSpace::Of(*object()); }
  Rect rect() const { return space().rect; }
  bool ContainsScreenPoint(Vector2 point) const;
};
