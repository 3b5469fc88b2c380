#pragma once

#include "monarch/steeds/abilities/steed_ability.h"

class AudioEmitter;

/// A burst of speed at the start of a gallop.
class SteedSpeedBoostAbility : public RiderDrivenAbility {
 public:
  float abilityActiveTime = 10.f;
  Curve speedMultiplier;  ///< Over the boost's progress, 0 to 1.
  Ref<AudioEmitter> specialGallopSound;
  Ref<AudioEmitter> defaultGallopSound;
  Ref<AudioEmitter> abilityActivateSound;
  Ref<AudioEmitter> abilityDeactivateSound;
  Ref<AudioEmitter> cooldownSound;

  void Activate() override;
  void Deactivate() override;

 private:
  void OnRiderActionStateChanged(PlayerActionState oldState, PlayerActionState newState) override;
  Task ActiveRoutine();
  Task CoolDownRoutine();

  PlayerActionState actionState = PlayerActionState::Stand;
  TaskHandle activatedRoutine;
  TaskHandle coolDownRoutine;
};
