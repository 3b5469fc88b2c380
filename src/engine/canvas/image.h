#pragma once

#include "engine/canvas/graphic.h"

class Sprite;

/// A picture on a canvas, or a plain rectangle when it has no sprite.
class Image : public Graphic {
 public:
  enum class Type {
    Simple,  ///< Stretched over the rectangle.
    Native,  ///< At one canvas unit a pixel, in the middle of the rectangle.
    Cover,   ///< Scaled evenly until it covers the rectangle.
    Sliced,  ///< Stretched with its border kept.
    Filled,  ///< Only the left `fillAmount` of it.
  };

  Ref<Sprite> sprite;
  /// Shown instead while set; controls use it for their states.
  Ref<Sprite> overrideSprite;
  Type type = Type::Simple;
  float fillAmount = 1.f;

  void Paint(const Rect& area, Color shown) override;
};
