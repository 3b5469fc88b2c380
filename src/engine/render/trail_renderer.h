#pragma once

#include "engine/render/renderer.h"

/// A fading ribbon along the path that its object has just taken.
class TrailRenderer : public Renderer {
 public:
  void Clear() { _points.clear(); }

  Rect bounds() const override;
  void Draw() override;
  void OnEnable() override;
  void OnLateUpdate() override;

  float time = 0.25f;  ///< Seconds until a stretch has faded.
  float width = 1.f / 32.f;
  Color color = Color::white;
  bool emitting = true;

 private:
  struct Point {
    Vector2 position;
    float born;
  };

  std::vector<Point> _points;  // the oldest first
};
