#pragma once

#include "engine/engine.h"

class Animator;

/// Holds the state "Wind" of its animator at the pose for the wind: full left first, calm in the middle.
class AnimatedByWind : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;
  void OnBecameVisible() override { setEnabled(true); }
  void OnBecameInvisible() override { setEnabled(false); }

 private:
  Ref<Animator> _animator;
  float _windPosition = 0.f;
};
