#pragma once

#include "engine/engine.h"

class Animator;
class SpriteRenderer;
class SteedSpawn;

/// Swallows a steed's animation events, so that its clips can play on something that is no steed.
class FakeAnimationEvent : public Component {};

/// The animated figure of a steed shrine, whose clips tell the shrine when to let the steed out.
class SteedAnimHelper : public FakeAnimationEvent {
 public:
  bool recolorFromParent = true;
  bool stopAnimOnHide = true;
  bool varyIdle = true;
  float idleVaryMinTime = 3.f;
  float idleVaryMaxTime = 10.f;

  void SpawnSteeds();
  void Hide();

  void OnEnable() override;
  void OnUpdate() override;

 private:
  Ref<Animator> _animator;
  Ref<SpriteRenderer> _spriteRenderer;
  Ref<SteedSpawn> _shrine;
  float nextIdleVaryTime = 0.f;
};
