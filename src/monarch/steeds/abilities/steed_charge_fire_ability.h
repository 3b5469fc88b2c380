#pragma once

#include "monarch/steeds/abilities/steed_ability.h"
#include "net/rpcable.h"

class AudioEmitter;

/// A manual attack that dashes through the enemy and leaves a trail of fire.
class SteedChargeFireAbility : public RiderDrivenAbility {
 public:
  float abilityActiveTime = 1.f;
  float applySparksEverySeconds = 0.3f;
  Vector2 manualAttackJumpVelocity{};
  Ref<AudioEmitter> abilitySound;
  Ref<AudioEmitter> fireTrailSound;

  void Activate() override;
  void OnEnable() override;

 private:
  void OnRiderActionStateChanged(PlayerActionState oldState, PlayerActionState newState) override;
  Task AttackRoutine();

  TaskHandle _sleipnirAttackRoutine;
};

/// The sparks of that charge, whose animation kindles the fire.
class SleipnirSparks : public Component, public IRPCable {
 public:
  void OnAnimSpawnFire();
  void OnAnimFinishSparks();

 private:
  REFLECTED;

  Ref<SceneObject> _firePrefab;
  Vector3 _fireOffset{};
};
