// How the monarch rides: walking, galloping, standing, grazing and the steed's attacks.

#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "platform/stats/stats.h"
#include "presentation/blend/blender.h"
#include "presentation/blend/blender_state.h"
#include "realm/director.h"

namespace {

// Turning about this often in quick succession throws a passenger off.
constexpr float directionTimeout = 0.5f;
// The flip that opens a series counts as 0, so it takes six flips, each less than directionTimeout
// after the one before.
constexpr int directionFlipReqCount = 5;

/// A steed grazes again once its last meal has worn down to this share.
constexpr float HungryShare = 0.75f;
/// A gallop counts for the statistic after this many seconds.
constexpr float ProperGallop = 1.f;
constexpr float StandingSpeed = 0.01f;

}  // namespace

// The input goes to the handler of the current state, which may switch state through
// SetActionState; the new state's own handler first runs on the next call.
void Player::UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                               bool sprintKeyDoubleTap) {
  if (!_steed) return;
  CountDirectionFlip(direction);

  const PlayerInput input{direction, startSprint, stopSprint, sprintKeyPressed, sprintKeyDoubleTap};
  switch (actionState) {
    case ActionState::Walk: UpdateWalk(input); break;
    case ActionState::Run: UpdateRun(input); break;
    case ActionState::Stand: UpdateStand(input); break;
    case ActionState::Eat: UpdateEat(input); break;
    case ActionState::Spit: UpdateSpit(input); break;
    case ActionState::Rear:
      if (_rearingTimer > _steed->rearingDuration) SetActionState(ActionState::Stand);
      break;
    case ActionState::ManualAttack:
      _attackTimer += Time::deltaTime();
      if (_attackTimer > _steed->manualAttackTime) SetActionState(ActionState::Stand);
      break;
    case ActionState::Immobile:
      // An _immobilizedUntilTime of zero sets no end, so the monarch then stays put until some
      // other call changes the state.
      if (_immobilizedUntilTime > 0.f && Time::time() > _immobilizedUntilTime) SetActionState(ActionState::Stand);
      break;
    // Returning instead of breaking leaves the stamina and the remembered direction as they were.
    case ActionState::Transformed: return;
  }
  // A handler may push stamina outside 0 to 1: with 0.1 left, an attack costing 0.3 takes it to
  // -0.2, and this brings it back to 0.
  _steed->stamina = Mathf::Clamp01(_steed->stamina);
  // Stored last, because CountDirectionFlip and the walk and run handlers compare the new
  // direction with that of the previous call.
  _previousKeyDirection = direction;
}

void Player::CountDirectionFlip(int direction) {
  // Zero counts as not-left: going from rest to the left is a flip, going from rest to the right
  // isn't.
  if (!passenger || direction == 0 || (direction < 0) == (_previousKeyDirection < 0)) return;
  directionFlipCount = Time::time() < directionFlipTime + directionTimeout ? directionFlipCount + 1 : 0;
  directionFlipTime = Time::time();
  if (directionFlipCount < directionFlipReqCount) return;
  DumpPassenger(true);
  directionFlipCount = 0;
}

void Player::UpdateWalk(const PlayerInput& input) {
  _steed->stamina += _steed->walkStaminaRate * Time::deltaTime();
  if (input.sprintKeyDoubleTap) AttackOnTheMove(input.direction);

  // A turn passes through Stand: going from 1 to -1 stops the steed here, and if -1 is still held
  // UpdateStand can set it off the other way on the next call.
  if (input.direction == 0 || input.direction != _previousKeyDirection) {
    SetActionState(ActionState::Stand);
  } else if (input.startSprint) {
    TryToGallop(input.direction);
  }
}

void Player::UpdateRun(const PlayerInput& input) {
  if (input.sprintKeyDoubleTap) AttackOnTheMove(input.direction);
  // A well-fed steed gallops without any change to its stamina. The rate is added, so it takes a
  // negative one to drain it.
  if (_steed->wellFedTimer <= 0.f && !DebugInfiniteStamina) {
    _steed->stamina += _steed->runStaminaRate * Time::deltaTime();
  }

  if (input.direction == 0 || input.direction != _previousKeyDirection) {
    SetActionState(ActionState::Stand);
  } else if (input.stopSprint) {
    SetActionState(ActionState::Walk, input.direction);
  } else if (_steed->stamina <= 0.f) {
    // A spent steed may draw on its reserve: with a reserveProbability of 0.2, about one time in
    // five stamina jumps to reserveStamina and the gallop goes on.
    if (Random::Value() < _steed->reserveProbability) {
      _steed->stamina = _steed->reserveStamina;
    } else {
      SetActionState(ActionState::Walk, input.direction);
      _steed->BecomeTired();
    }
  }
}

void Player::UpdateStand(const PlayerInput& input) {
  _steed->stamina += _steed->standStaminaRate * Time::deltaTime();
  if ((input.sprintKeyPressed || input.sprintKeyDoubleTap) && _steed->IsSpitReady()) {
    SetActionState(ActionState::Spit, input.direction);
  }
  // A meal that is due follows even a spit.
  if (WantsToEat()) {
    // Restarts the wait of eatFullStaminaDelay that WantsToEat demands between the starts of two
    // meals.
    _lastEatBeganTimer = 0.f;
    SetActionState(ActionState::Eat);
  }

  if (input.direction != 0 && input.startSprint) {
    TryToGallop(input.direction);
  } else if (input.direction != 0) {
    SetActionState(ActionState::Walk, input.direction);
  } else if (input.sprintKeyPressed && _steed->IsManualAttackReady()) {
    SetActionState(ActionState::ManualAttack);
  }
}

bool Player::WantsToEat() const {
  const Steed& steed = *_steed;
  // Entering Stand zeroes _eatTimer, so eatDelay is counted from the latest stop. With a
  // wellFedDuration of 40, the steed refuses food until wellFedTimer is below 30.
  return steed.canEat && CanEatGroundType() && _eatTimer > steed.eatDelay &&
         _lastEatBeganTimer > steed.eatFullStaminaDelay && steed.wellFedTimer < HungryShare * steed.wellFedDuration &&
         (!steed.onlyEatsAtNight || Managers::Inst()->director->IsNight()) &&
         Blender::StateFor(0).ambientColor.value.grayscale() > steed.eatAmbientThreshold;
}

void Player::UpdateEat(const PlayerInput& input) {
  const bool attacks = input.sprintKeyDoubleTap && TryAttack(input.direction);
  // Entering Eat zeroed _eatTimer too, so here it measures the meal itself. EatingDone is for a
  // meal that lasted its full time; riding off earlier skips it.
  if (!attacks && _eatTimer > _steed->eatDuration) {
    _steed->EatingDone();
    SetActionState(ActionState::Stand);
  }

  if (input.direction != 0) {
    SetActionState(ActionState::Walk, input.direction);
  } else if (input.sprintKeyPressed) {
    TryAttack(0);
  }
}

void Player::UpdateSpit(const PlayerInput& input) {
  _spitTimer += Time::deltaTime();
  if (_spitTimer <= _steed->spitAnimationPause) return;
  _spitTimer = 0.f;

  if (input.direction == 0) {
    SetActionState(ActionState::Stand);
  } else if (_steed->steedType == SteedType::Carrowmire) {
    TryToGallop(input.direction);
  } else {
    SetActionState(ActionState::Walk, input.direction);
  }
}

/// A steed that has both may use both at once.
void Player::AttackOnTheMove(int direction) {
  if (_steed->IsSpitReady()) SetActionState(ActionState::Spit, direction);
  if (_steed->IsManualAttackReady()) SetActionState(ActionState::ManualAttack, direction);
}

bool Player::TryAttack(int direction) {
  if (!_steed->IsSpitReady() && !_steed->IsManualAttackReady()) return false;
  // Spit wins when both attacks are ready.
  SetActionState(_steed->IsSpitReady() ? ActionState::Spit : ActionState::ManualAttack, direction);
  return true;
}

void Player::TryToGallop(int direction) {
  if (IsTired() && !DebugInfiniteStamina) {
    Rear(false);
  } else {
    SetActionState(ActionState::Run, direction);
  }
}

void Player::Rear(bool force) {
  // Entering Rear restarts _rearingTimer, so holding sprint on a tired steed can't make it rear
  // again until rearingCooldown has passed. `force` skips that wait.
  if (!force && _rearingTimer <= _steed->rearingCooldown) return;
  if (hasLocalAuthority) _rearCall.Send();
  SetActionState(ActionState::Rear);
}

void Player::Immobilize(float duration) {
  _immobilizedUntilTime = Time::time() + duration;
  SetActionState(ActionState::Immobile);
}

void Player::OverrideActionState(float speed) {
  if (IsTransformed() || !_steed) return;
  // Derives the state from a speed without moving the mover or setting off SetActionState's
  // effects. With a walkSpeed of 2, a speed of 2 is still Walk and 2.1 is Run.
  actionState = speed > _steed->walkSpeed ? ActionState::Run
                : speed > StandingSpeed   ? ActionState::Walk
                                          : ActionState::Stand;
}

void Player::SetActionState(ActionState newState, int direction, bool fromOverride) {
  // An override merely records the state, and does so even while transformed, when ordinary
  // requests are dropped.
  if (fromOverride) {
    actionState = newState;
    return;
  }
  if (IsTransformed()) return;
  // Both helpers run before actionState is assigned, since the first needs the old state.
  // EnterState also runs when the state is unchanged, so asking for Walk again applies a new
  // direction, and asking for Stand again restarts _eatTimer.
  if (newState != actionState) OnLeaveForState(newState);
  EnterState(newState, direction);
  if (newState != ActionState::Transformed) actionState = newState;
}

void Player::OnLeaveForState(ActionState newState) {
  OnActionStateChanged(actionState, newState);
  // _actionStateEntered still holds the start of the state being left, so it must be read before
  // it is renewed below.
  if (isRunning() && Time::time() - _actionStateEntered > ProperGallop) {
    Managers::Inst()->stats->SetBool(Stat::Galloped);
  }
  // The attack begins here and not in EnterState, so a repeated request during an attack neither
  // restarts its timer nor costs stamina twice.
  if (newState == ActionState::ManualAttack) {
    _attackTimer = 0.f;
    _steed->InspireCitizens();
    _steed->ManualAttack();
    mover->Pause(_steed->manualAttackTime);
    SpendAttackStamina();
  }
  _actionStateEntered = Time::time();
}

void Player::EnterState(ActionState state, int direction) {
  switch (state) {
    case ActionState::Walk:
    case ActionState::Run:
      mover->SetSpeed(state == ActionState::Run ? _steed->runSpeed : _steed->walkSpeed);
      if (direction != 0) mover->SetDirection(direction);
      break;
    case ActionState::Stand:
      _eatTimer = 0.f;
      mover->Stop();
      break;
    case ActionState::Eat:
      _eatTimer = 0.f;
      _steed->Eat();
      if (hasLocalAuthority) _eatCall.Send();
      break;
    case ActionState::Spit:
      _steed->Spit();
      mover->Stop();
      mover->Pause(_steed->spitAnimationPause);
      SpendAttackStamina();
      break;
    case ActionState::Rear:
      _rearingTimer = 0.f;
      mover->Stop();
      _steed->Rear();
      break;
    case ActionState::Immobile: mover->Stop(); break;
    case ActionState::ManualAttack:
    case ActionState::Transformed: break;
  }
}

void Player::SpendAttackStamina() {
  // A spit costs the same as a manual attack.
  if (!DebugInfiniteStamina) _steed->stamina -= _steed->manualAttackStaminaCost;
}
