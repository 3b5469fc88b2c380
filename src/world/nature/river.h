#pragma once

#include "engine/engine.h"

class Animator;
class AudioEmitter;
class ParticleSystem;

/// A stream that runs and babbles, except in winter.
class River : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override { StopSound(); }

  Ref<Animator> river;
  Ref<Animator> splashes;
  Ref<ParticleSystem> particles;
  Ref<AudioEmitter> sound;

 private:
  Task FollowSeasons();
  void Thaw();
  void Freeze();
  void StopSound();

  Ref<AudioEmitter> _soundEmitter;
};
