#pragma once

#include "engine/canvas/graphic.h"

/// Motes of light that rise through its rectangle and twinkle out.
class Sparkles : public Graphic {
 public:
  int count = 24;
  /// The seconds that a mote takes from bottom to top.
  float lifetime = 2.5f;

  void Paint(const Rect& area, Color shown) override;
};
