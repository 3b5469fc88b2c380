#pragma once

#include "net/sync/animation_sync.h"
#include "units/fire/manual_attack_object.h"

class AudioEmitter;
class Damageable;

/// A snare that a steed leaves on the ground. The first enemy springs it, and it then hurts all who stand in it on
/// every beat of its animation until it expires.
class Trap : public ManualAttackObject, public IAnimReceiver {
 public:
  /// Expires early.
  void Despawn(Ref<SceneObject> killer) override;

  // From the animations.
  void DealDamage();
  void OnActivated();
  void OnAnimIdle() {}
  void OnAnimDespawn();

  void OnCreate() override;
  void OnEnable() override;
  void OnTriggerEnter(Ref<Collider> other) override;
  void OnTriggerExit(Ref<Collider> other) override;

  int damageAmount = 0;
  float trapDuration = 0.f;
  Ref<AudioEmitter> idleSound;

 private:
  void Catch(Ref<Damageable> enemy);
  Task Expire();

  Ref<Animator> animator;
  Ref<AnimationSync> animatorSync;
  Ref<AudioEmitter> _idleSound;
  OrderedSet<Ref<Damageable>> enemies;
  bool isActive = false;
  float boxColliderRadiusX = 0.f, boxColliderRadiusY = 0.f;  ///< Half the size of its box.
};
