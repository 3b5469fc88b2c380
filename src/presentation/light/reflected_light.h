#pragma once

#include "engine/engine.h"

class SpriteRenderer;

/// A light's streak on the water, which shows only when it is dark.
class ReflectedLight : public Component {
  REFLECTED

 public:
  void OnCreate() override;
  void OnEnable() override;

  static inline float waterFlipAxis = 0.f;  ///< The height of the water's top edge.

 private:
  Task SlowUpdate();

  Ref<SpriteRenderer> _renderer;
  float _initialAlpha = 1.f;
  float _waterFlipAxis = 0.f;
};
