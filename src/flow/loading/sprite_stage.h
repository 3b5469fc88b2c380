#pragma once

#include "engine/canvas/graphic.h"

/// Shows the world sprites below its object as a part of the canvas, standing on the middle of its rectangle.
class SpriteStage : public Graphic {
 public:
  void Paint(const Rect& area, Color shown) override;

  float canvasUnitsPerUnit = 32.f;
};
