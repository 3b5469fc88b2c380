/*
 * Speeds up the rider when a gallop begins, then cools down. Activate starts ActiveRoutine, which
 * follows the speed curve and finishes through Deactivate; that undoes the boost and starts
 * CoolDownRoutine, which signals that the ability is ready again.
 */
#include "monarch/steeds/abilities/steed_speed_boost_ability.h"

#include "common/units/mover.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "services/audio/audio_emitter.h"
#include "units/effects.h"

REFLECT(SteedSpeedBoostAbility, RiderDrivenAbility) {
  FIELD(abilityActiveTime);
  FIELD(speedMultiplier);
  FIELD(specialGallopSound);
  FIELD(defaultGallopSound);
  FIELD(abilityActivateSound);
  FIELD(abilityDeactivateSound);
  FIELD(cooldownSound);
}

void SteedSpeedBoostAbility::OnRiderActionStateChanged(PlayerActionState oldState, PlayerActionState newState) {
  actionState = newState;
  const bool startsGalloping = newState == PlayerActionState::Run && oldState != PlayerActionState::Run;
  if (startsGalloping && !abilityActive && Time::time() >= nextActivationTime) Activate();
}

void SteedSpeedBoostAbility::Activate() {
  abilityActive = true;
  // Remembered before the special sound replaces it, so that Deactivate can put it back.
  if (!defaultGallopSound) defaultGallopSound = steed->gallopSound;
  if (specialGallopSound) steed->gallopSound = specialGallopSound;
  PlayAt(abilityActivateSound, position());
  activatedRoutine = StartTask(ActiveRoutine());
}

Task SteedSpeedBoostAbility::ActiveRoutine() {
  // Time runs on while the rider isn't galloping, so slowing down doesn't save the boost. At 2.5 s
  // of 10 the curve is read at 0.25, then scaled by the forest's multiplier if under trees.
  for (float elapsed = 0.f; elapsed < abilityActiveTime && rider; elapsed += Time::deltaTime()) {
    if (actionState == PlayerActionState::Run) {
      const float terrain = rider->groundType == GroundType::Forest ? steed->forestSpeedMultiplier : 1.f;
      rider->mover->SetSpeedMultiplier(speedMultiplier.Evaluate(elapsed / abilityActiveTime) * terrain,
                                       Mathf::Infinity);
    }
    co_yield Task::NextFrame();
  }
  Deactivate();
}

void SteedSpeedBoostAbility::Deactivate() {
  // Several paths lead here: the routine's end, a change of rider and OnDisable. The flag lets the
  // first through and makes repeats do nothing.
  if (!std::exchange(abilityActive, false)) return;
  nextActivationTime = Time::time() + abilityCoolDown;
  if (rider) rider->mover->SetSpeedMultiplier(1.f, Mathf::Infinity);
  if (specialGallopSound) steed->gallopSound = defaultGallopSound;
  PlayAt(abilityDeactivateSound, position());
  StopTask(activatedRoutine);
  StopTask(coolDownRoutine);
  // A disabled steed gets no cool-down signal, but `nextActivationTime` still holds.
  if (!activeInHierarchy()) return;
  coolDownRoutine = StartTask(CoolDownRoutine());
}

Task SteedSpeedBoostAbility::CoolDownRoutine() {
  co_yield Task::Seconds(abilityCoolDown);
  if (!rider) co_return;
  steed->spriteFX()->BlinkOverlay(Color::white.WithAlpha(0.2f));
  PlayAt(cooldownSound, rider->position());
}
