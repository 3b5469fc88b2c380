#pragma once

#include "engine/engine.h"

class ParticleSystem;
class SpriteRenderer;

/// What is seen of a fire of one size: a sprite, with sparks and smoke that lean with the wind.
class Flame : public Component {
 public:
  static constexpr float WindParticleVelocityMultiplier = 10.f;

  float wind() const { return _wind; }
  void setWind(float wind);
  void StartFlame() { SetBurning(true); }
  void StopFlame() { SetBurning(false); }

  void OnCreate() override;

  Vector2 size;              ///< The fire that it suits.
  float windResponse = 1.f;  ///< The share of the wind's speed that its particles take on.

 private:
  void SetBurning(bool burning);
  /// `fadeRate` is for each frame.
  Task FadeFlame(float targetAlpha, float fadeRate);

  float _wind = 0.f;
  std::vector<Ref<ParticleSystem>> _particles;
  Ref<SpriteRenderer> _fireRenderer;
  TaskHandle _fade;
};
