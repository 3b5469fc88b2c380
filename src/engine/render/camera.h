#pragma once

#include "engine/engine.h"

class RenderTexture;

/// A flat view of the world around the object's position.
class Camera : public Component {
 public:
  /// The enabled cameras in the order they are drawn.
  static std::vector<Ref<Camera>> all();

  /// The target texture's size, or the screen's.
  Vector2 pixelSize() const;
  float aspect() const { return pixelSize().x / pixelSize().y; }
  Vector2 halfSize() const { return {orthographicSize * aspect(), orthographicSize}; }
  /// What it sees of the world.
  Rect view() const;

  /// Screen points are pixels from the bottom left.
  Vector2 ScreenToWorldPoint(Vector2 point) const;
  Vector2 WorldToScreenPoint(Vector2 point) const;

  int activationOrder() const override { return deviceOrder; }
  void OnEnable() override;
  void OnDisable() override;

  float orthographicSize = 5.f;  ///< Half the view's height in units; negative turns the view upside down.
  LayerMask cullingMask = LayerMask::All();
  Color backgroundColor = Color::black;
  float depth = 0.f;  ///< Lower is drawn first.
  Ref<RenderTexture> targetTexture;
};
