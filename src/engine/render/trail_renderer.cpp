/*
 * Records the object's positions in late update, dropping those that have expired, and draws lines
 * between them that fade with age.
 */
#include "engine/render/trail_renderer.h"

#include "engine/render/draw.h"

REFLECT(TrailRenderer, Renderer) {
  FIELD(time);
  FIELD(width);
  FIELD(color);
  FIELD(emitting);
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  // Without this, a trail enabled again elsewhere could draw a line from its old place.
  Clear();
}

void TrailRenderer::OnLateUpdate() {
  std::erase_if(_points, [this](const Point& point) { return Time::time() - point.born >= time; });
  const Vector2 here = position();
  if (emitting && (_points.empty() || _points.back().position != here)) _points.push_back({here, Time::time()});
}

Rect TrailRenderer::bounds() const {
  Vector2 low = position(), high = low;
  for (const Point& point : _points) {
    low = glm::min(low, point.position);
    high = glm::max(high, point.position);
  }
  return Rect::MinMax(low - width, high + width);
}

void TrailRenderer::Draw() {
  Draw::SetTransform({0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, z());
  for (size_t i = 1; i < _points.size(); ++i) {
    // Goes by the older end of the stretch: an age of 0.1 seconds out of 0.25 leaves 0.6 of the
    // alpha.
    const float left = 1.f - (Time::time() - _points[i - 1].born) / time;
    Draw::Line(_points[i - 1].position, _points[i].position, width, color.WithAlpha(color.a * left));
  }
}
