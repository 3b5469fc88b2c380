#pragma once

#include "routine/handles.h"
#include "units/fire/manual_attack_object.h"

class Animator;
class AudioEmitter;
class Damageable;

/// A fire on the ground that burns for a while and sets alight whatever Ignitable walks into it.
class DamagingArea : public ManualAttackObject {
 public:
  int damagePerTick = 1;
  int damageTicks = 3;
  float damageDelayOffset = 0.f;
  float damageDelayTime = 0.f;
  float lifetime = 0.f;
  std::string animatorEndString = "End";
  float animatorFadeLength = 0.1f;
  Ref<AudioEmitter> audio;
  bool fadeAudioOnEnd = false;
  bool endActiveDamageOnEnd = false;  ///< Its victims stop burning when it does.

  void Despawn(Ref<SceneObject> killer) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Ref<Collider> other) override;

 private:
  Routine::Steps LifetimeLoop();
  Task DespawnAfterFade();
  void ReleaseTargets();
  void FadeAudio();

  Ref<Animator> _animator;
  Ref<AudioEmitter> audioEmitter;
  OrderedSet<Ref<Damageable>> _damageTargets;
  ISkein<> _lifetimeRoutine;
};

/// A trigger that puts out every DamagingArea that lands in it, such as open water.
class DamagingAreaDespawnerArea : public Component {
 public:
  void OnTriggerEnter(Ref<Collider> other) override;
};
