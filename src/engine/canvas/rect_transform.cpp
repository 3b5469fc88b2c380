#include "engine/canvas/rect_transform.h"

#include "engine/canvas/canvas.h"

REFLECT(RectTransform, Component) {
  FIELD(anchoredPosition);
  FIELD(sizeDelta);
  FIELD(anchorMin);
  FIELD(anchorMax);
  FIELD(pivot);
}

CanvasSpace CanvasSpace::Of(const SceneObject& object) {
  if (const Ref<Canvas> canvas = object.GetComponent<Canvas>()) return canvas->space();
  return (object.parent() ? Of(*object.parent()) : CanvasSpace{}).OfChild(object);
}

CanvasSpace CanvasSpace::OfChild(const SceneObject& child) const {
  Vector2 size = rect.size();
  Vector2 pivot{0.5f};
  Vector2 place = rect.center();
  if (const Ref<RectTransform> layout = child.GetComponent<RectTransform>()) {
    const Vector2 anchorSpan = (layout->anchorMax - layout->anchorMin) * rect.size();
    size = anchorSpan + layout->sizeDelta;
    pivot = layout->pivot;
    place = rect.min() + layout->anchorMin * rect.size() + anchorSpan * pivot + layout->anchoredPosition;
  }
  const auto toScreenAxis = [&](Vector2 axis) {
    axis = Mathf::Rotate(axis, child.localRotation());
    return xAxis * axis.x + yAxis * axis.y;
  };
  const Vector3 scale = child.localScale();
  return {Rect::MinMax(-size * pivot, size * (1.f - pivot)), ToScreen(place), toScreenAxis({scale.x, 0.f}),
          toScreenAxis({0.f, scale.y})};
}

Vector2 CanvasSpace::ToLocal(Vector2 screen) const {
  const Vector2 offset = screen - origin;
  const float area = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
  if (area == 0.f) return Vector2(Mathf::Infinity);
  return Vector2(offset.x * yAxis.y - offset.y * yAxis.x, offset.y * xAxis.x - offset.x * xAxis.y) / area;
}

Rect CanvasSpace::ScreenRect() const {
  const Vector2 center = ToScreen(rect.center());
  const Vector2 reach = (glm::abs(xAxis * rect.width) + glm::abs(yAxis * rect.height)) / 2.f;
  return Rect::MinMax(center - reach, center + reach);
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const {
  const CanvasSpace own = space();
  return own.rect.Contains(own.ToLocal(point));
}
