#pragma once

#include "engine/render/renderer.h"

class Sprite;

/// Shows one sprite at its object, 32 pixels to the unit.
class SpriteRenderer : public Renderer {
 public:
  float alpha() const { return color.a; }
  void setAlpha(float alpha) { color.a = alpha; }

  Rect bounds() const override;
  void Draw() override;

  Ref<Sprite> sprite;
  Color color = Color::white;
  bool flipX = false;
  bool flipY = false;
  int repeats = 1;  ///< Copies side by side, centred on the object: a horizon.
};
