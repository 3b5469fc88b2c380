/*
 * Puts the ruler in a flying disguise, steers him while it lasts and turns him back. OnTransform
 * starts the flight and its timer. Either the timer or a second press fires the reverse trigger,
 * and OnTransformBack then restores stance, looks and speed. A second press also shortens the
 * cooldown by the unused flight time.
 */
#include "powers/abilities/varkon_ruler_ability.h"

#include "common/units/mover.h"
#include "engine/input/input_player.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "services/audio/audio_emitter.h"
#include "services/input/input_action_ids.h"

REFLECT(VarkonRulerAbility, RulerAbility) {
  FIELD(batMovementSpeed);
  FIELD(batEffectDuration);
  FIELD(canGrabCoins);
  FIELD(transformOutSound);
  METHOD(OnTransform);
  // Bound without an argument, so a clip's call plays the sound; OnDisable passes true to keep it
  // silent.
  METHOD_AS("OnTransformBack", self.OnTransformBack(false));
}

namespace {

constexpr int APSpecialReverse = Animator::StringToHash("SpecialReverse");

}  // namespace

void VarkonRulerAbility::OnCreate() { RulerAbility::OnCreate(); }

void VarkonRulerAbility::OnEnable() {
  // The base class looks up player, which the check below needs.
  RulerAbility::OnEnable();
  // The bats' flight counts towards the cooldown only once, however often the figure comes back.
  if (player && !_cooldownLengthened) {
    cooldown += batEffectDuration;
    _cooldownLengthened = true;
  }
}

void VarkonRulerAbility::OnTransform() {
  if (!player) return;
  _disguise.PutOn(player, object(), canGrabCoins);
  player->SetActionState(PlayerActionState::Transformed, 0, true);
  player->DumpPassenger(true);
  // A multiplier of 1 without time limit replaces the steed's own until OnTransformBack restores
  // it.
  if (player->mover) player->mover->SetSpeedMultiplier(1.f, Mathf::Infinity);
  StopTask(_batTimer);
  _batTimer = StartTask(TurnBackInTime(), "TurnBackInTime");
}

Task VarkonRulerAbility::TurnBackInTime() {
  co_yield Task::Seconds(batEffectDuration);
  if (animator) animator->SetTrigger(APSpecialReverse);
}

void VarkonRulerAbility::OnTransformBack(bool skipSound) {
  StartAbilityOnCooldownIndicator();
  if (!skipSound && transformOutSound) transformOutSound->Play(position());
  if (!player) return;
  player->SetActionState(PlayerActionState::Stand, 0, true);
  _disguise.TakeOff();
  if (player->mover) {
    const Ref<Steed> steed = player->steed();
    player->mover->SetSpeedMultiplier(steed ? steed->forestSpeedMultiplier : 1.f, Mathf::Infinity);
    player->mover->ForceStop();
  }
  if (animator) animator->ResetTrigger(APSpecialReverse);
}

void VarkonRulerAbility::OnUpdate() {
  RulerAbility::OnUpdate();
  // The controller is null for a monarch of the other peer, so only his own peer steers him.
  if (!player || !player->IsTransformed() || !controllerInput) return;
  const int horizontal = Mathf::RoundToInt(controllerInput->GetAxisRaw(InputActionIds::Horizontal));
  if (WasButtonPressed()) {
    DeactivateRulerAbility();
    SendDeactivate();
  }
  Fly(horizontal);
}

void VarkonRulerAbility::Fly(int direction) {
  if (!player->mover) return;
  if (direction != 0) {
    player->mover->SetSpeed(batMovementSpeed, direction);
  } else {
    player->mover->ForceStop();
  }
}

// Does nothing outside the flight. Suppose the lengthened cooldown is 40 with 10 of flight, and
// the button comes at second 104, 4 seconds in: readiness moves from about 140 to 104 + 40 - 10 =
// 134, and a new timer of 30 starts.
void VarkonRulerAbility::DeactivateRulerAbility() {
  if (!player || !player->IsTransformed()) return;
  if (_batTimer) {
    StopTask(_batTimer);
    _batTimer = nullptr;
    // The cooldown counts from now, as if the flight had run its time.
    nextActivationTime = Time::timeSinceSceneLoad() + cooldown - batEffectDuration;
    if (abilityCooldownRoutine) {
      // StartCooldown lets a running timer go on, so the old one must be stopped here.
      StopTask(abilityCooldownRoutine);
      StartCooldown(nextActivationTime - Time::timeSinceSceneLoad());
    }
  }
  if (animator) animator->SetTrigger(APSpecialReverse);
}

void VarkonRulerAbility::OnDisable() {
  RulerAbility::OnDisable();
  // The base class has cleared the controller but not player, so he can still be turned back.
  if (player) OnTransformBack(true);
}
