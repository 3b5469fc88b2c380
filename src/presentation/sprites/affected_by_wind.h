#pragma once

#include "engine/engine.h"

class SpriteRenderer;

/// Bends its sprite with the wind at its place, while it is in view.
class AffectedByWind : public Component {
 public:
  static constexpr float StepIncrement = 64.f;

  void OnStart() override;
  void OnUpdate() override;
  void OnBecameVisible() override { setEnabled(true); }
  void OnBecameInvisible() override { setEnabled(false); }

  float fixtureY = 0.f;       ///< The height from which it bends.
  float maxOffset = 0.1875f;  ///< How far a full wind pushes it for each unit above that.
  bool stepped = false;
  float samplePositionOffset = 0.f;

 private:
  Ref<SpriteRenderer> _spriteRenderer;
  float _windPosition = 0.f;
};
