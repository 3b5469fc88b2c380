/*
 * Drives a heavy enemy that walks up, winds up, charges, and then runs on, is stunned or backs off
 * for another run, depending on what it hit. The routine does the moving, while trigger contacts
 * only deal the damage and leave a result in _bumpOutcome, which the charge polls on each update.
 * A push goes through _shouldBeStunned, which outranks every state, and a driving player through
 * _shouldCharge and _shouldStopCharging. Enabling resets these flags before it starts the routine.
 */
#include "enemies/units/crusher.h"

#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "enemies/portals/portal.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "soldiers/formation.h"
#include "units/damageable.h"
#include "units/effects.h"

ENUM_NAMES(Crusher::State, Approach, WindUp, Charge, Bump, Stunned, GetUp, BackUp, Retreat, PlayerControl);

REFLECT(CrusherData, EnemyData) { FIELD(state); }

REFLECT(Crusher, Enemy) {
  FIELD(_walkingSpeed);
  FIELD(_catchUpWalkingSpeed);
  FIELD(_maxDistanceFromWaveCenter);
  FIELD(_chargingSpeed);
  FIELD(_chargeRange);
  FIELD(_maxChargeDurationWithoutHit);
  FIELD(_retreatSpeed);
  FIELD(_backUpDistance);
  FIELD(_destroyOnRetreatDelay);
  FIELD(_stunRecoveryTime);
  FIELD(_damage);
  FIELD(_damageToWalls);
  FIELD(_puntXForce);
  FIELD(_puntYForce);
}

namespace {

constexpr int APWindUp = Animator::StringToHash("WindUp");
constexpr int APBump = Animator::StringToHash("Bump");
constexpr int APGetUp = Animator::StringToHash("GetUp");
constexpr int APStunned = Animator::StringToHash("Stunned");
constexpr int APDeath = Animator::StringToHash("Death");
constexpr int APWalk = Animator::StringToHash("Walk");
constexpr int APIdle = Animator::StringToHash("Idle");

constexpr float ApproachLeg = 6.f;
constexpr float WindUpTime = 0.8f;
/// Longer than any stun: getting up ends the pause.
constexpr float BumpPause = 10.f;
// Arrival is accepted this far on either side of the goal, because the position is looked at only
// every BackUpPoll seconds and need not match the goal exactly.
constexpr float BackUpTolerance = 0.2f;
constexpr float BackUpPoll = 0.1f;
constexpr float StandingSpeed = 0.01f;

bool CanCrush(Ref<SceneObject> found) {
  const Ref<Damageable> target = found ? found->GetComponentInParent<Damageable>() : nullptr;
  return target && target->IsDamagedBy(DamageSource::Crusher);
}

}  // namespace

struct Crusher::Behaviour : Routine::StateObject<Crusher> {
  State startState{};  ///< A goto id; the start at creation leaves it at none and stops at the start mark.
  auto Arguments() { return std::tie(startState); }

  // The order of the sections is part of the logic, since one that ends without a goto runs on
  // into the next: WindUp into Charge, Bump into Stunned, then GetUp, then BackUp. A section put
  // between two of these would become a step of that chain.
  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Logged()
        .Slots("startState")
        .Section<&Behaviour::SetUp>()
        .Section<&Behaviour::Begin>()
        .Section<&Behaviour::PlayerControl>(State::PlayerControl)
        .Section<&Behaviour::Approach>(State::Approach)
        .Section<&Behaviour::WindUp>(State::WindUp)
        .Section<&Behaviour::Charge>(State::Charge)
        .Section<&Behaviour::Bump>(State::Bump)
        .Section<&Behaviour::Stunned>(State::Stunned)
        .Section<&Behaviour::GetUp>(State::GetUp)
        .Section<&Behaviour::BackUp>(State::BackUp)
        .Section<&Behaviour::Retreat>(State::Retreat);
  }

  State Priorities() {
    const State now = self->state();
    if (self->_shouldBeStunned) return State::Stunned;
    // Apart from a stun, only Approach and BackUp can be interrupted. A charge or a steered spell
    // ends by its own goto, and a crusher that is backing off does not look for targets until it
    // has its run-up.
    if (now != State::Approach && now != State::BackUp) return now;
    if (self->ShouldPlayerControl()) return State::PlayerControl;
    if (self->ShouldRetreat()) return State::Retreat;
    return now == State::Approach && self->ShouldWindUp() ? State::WindUp : now;
  }

  Routine::Steps SetUp() {
    Routine::SelectWith([this] { return Priorities(); });
    co_return;
  }

  // The first start, at creation, stops here; every later one goes on to its state.
  Routine::Steps Begin() {
    co_yield Routine::StartsHere;
    co_yield Routine::Goto(startState);
  }

  Routine::Steps PlayerControl() {
    // A player who takes it over while it backs off must be able to turn it round.
    self->_mover->SetFacingMode(Mover::FacingMode::Ahead);
    do {
      co_yield Wait::ForUpdate;
      if (self->_shouldCharge) co_yield Routine::Goto(State::WindUp);
    } while (self->ShouldPlayerControl());
    co_yield Routine::Goto(State::Approach);
  }

  Routine::Steps Approach() {
    while (true) {
      const bool lags = self->unsignedDistanceFromWaveCenter() > self->_maxDistanceFromWaveCenter;
      // It heads for the side opposite to the one it stands on, at the faster pace if it lags
      // behind the wave. Pace and direction then stay as they are for a leg of 6 seconds.
      self->_mover->SetSpeed(lags ? self->_catchUpWalkingSpeed : self->_walkingSpeed,
                             Opposite(Util::SideApproximately(self->x())));
      co_yield Wait::ForUpdate;
      co_yield Wait::For().Seconds(ApproachLeg);
    }
  }

  Routine::Steps WindUp() {
    self->_mover->Pause(WindUpTime);
    self->PlayTrigger(APWindUp);
    // Only one update is waited for, not the whole wind-up: the mover's pause holds the body back
    // while the routine already goes on to Charge. That is why OnTriggerStay checks isPaused as
    // well as _isCharging.
    co_yield Wait::ForUpdate;
  }

  Routine::Steps Charge() {
    self->_mover->SetSpeed(self->_chargingSpeed);
    // The key press is used up here; otherwise PlayerControl would wind up again as soon as this
    // charge came back to it.
    self->_shouldCharge = false;
    self->_isCharging = true;
    co_yield Wait::ForUpdate;

    while (true) {
      if (self->_bumpOutcome) {
        // Every bump restarts the clock, also one it charges through, so the limit below runs from
        // the last hit. With a limit of 5 s, a hit after 4 s allows another 5.
        self->_timeInCharge = 0.f;
        self->_isCharging = false;
        co_yield Routine::Goto(State::Bump);
      }
      // A driving player let go of the key. Only while one drives: the flag outlives a player who lets the crusher
      // go, and it would then end every charge of its own at once.
      if (self->ShouldPlayerControl() && self->_shouldStopCharging) {
        self->_timeInCharge = 0.f;
        self->_isCharging = false;
        self->AnimateGait();
        co_yield Routine::Goto(State::PlayerControl);
      }
      co_yield Wait::ForUpdate;
      self->_timeInCharge += Time::deltaTime();
      if (self->_timeInCharge > self->_maxChargeDurationWithoutHit && !self->ShouldPlayerControl()) {
        self->_timeInCharge = 0.f;
        self->PlayTrigger(APWalk);
        co_yield Routine::Goto(State::Approach);
      }
    }
  }

  Routine::Steps Bump() {
    // Charge comes here only with an outcome set, so there is a value to take. Emptying it matters
    // for ChargeThrough, which returns to Charge at once and would otherwise bump again on the
    // same hit.
    const BumpOutcome outcome = *std::exchange(self->_bumpOutcome, std::nullopt);
    if (outcome == BumpOutcome::ChargeThrough) co_yield Routine::Goto(State::Charge);

    self->_mover->Pause(BumpPause);
    self->PlayTrigger(APBump);
    co_yield Wait::ForUpdate;
    while (self->IsAnimationStillPlaying()) co_yield Wait::ForUpdate;
    if (outcome == BumpOutcome::BackUp) co_yield Routine::Goto(State::GetUp);
  }

  Routine::Steps Stunned() {
    self->IsStunned = true;
    self->_isCharging = false;
    // An outcome left by a contact just before a push would make the next charge bump at its first
    // check.
    self->_bumpOutcome.reset();
    self->PlayTrigger(APStunned);
    co_yield Wait::ForUpdate;
    co_yield Wait::For().Seconds(self->_stunRecoveryTime.Random());
    self->IsStunned = false;
    // Cleared last, because the selector holds the crusher in Stunned for as long as this is set.
    self->_shouldBeStunned = false;
  }

  Routine::Steps GetUp() {
    self->_mover->Stop();
    self->PlayTrigger(APGetUp);
    co_yield Wait::ForUpdate;
  }

  /// It backs off without turning round.
  Routine::Steps BackUp() {
    const Ref<Mover> mover = self->_mover;
    co_yield Wait::ForUpdate;
    mover->UnPause();
    if (self->ShouldPlayerControl()) {
      self->AnimateGait();
      co_yield Routine::Goto(State::PlayerControl);
    }

    // The place of the impact is kept to find the way back. Facing right at 10 with a back-up
    // distance of 3, the goal is 7; from there 10 is not less than 7, so the direction is 1 and
    // the next charge goes right again. Charge sets a speed without a direction and relies on this
    // one.
    const float chargedFrom = self->x();
    const float runUp = self->GetBackUpPosition();
    const int front = self->GetFrontFacingSide();
    mover->SetFacingMode(front < 0 ? Mover::FacingMode::Left : Mover::FacingMode::Right);
    mover->SetGoalNoSkein(runUp, self->_retreatSpeed);
    while (std::abs(self->x() - runUp) > BackUpTolerance) co_yield Wait::For().Seconds(BackUpPoll);

    mover->SetFacingMode(Mover::FacingMode::Ahead);
    mover->SetSpeed(self->_walkingSpeed, chargedFrom < self->x() ? -1 : 1);
    co_yield Routine::Goto(State::WindUp);
  }

  Routine::Steps Retreat() {
    self->AttackDone();
    self->_mover->SetFacingMode(Mover::FacingMode::Ahead);
    const Ref<Dominion> dominion = Managers::Inst()->dominion;
    const Side side = dominion->UnblockedSideToRetreatTo(self->object());
    const Ref<Portal> portal = dominion->closestPortal[side];
    if (portal) {
      co_yield self->_mover->SetGoal(portal->x(), self->_retreatSpeed);
    } else {
      self->_mover->SetSpeed(self->_retreatSpeed, side);
      co_yield Wait::For().Seconds(self->_destroyOnRetreatDelay);
    }
    if (self->IsDead()) co_yield Wait::Forever;  // its death is handled by the death handler
    if (portal) portal->OpenWithDelayedClose();  // It may have fallen meanwhile.
    self->BeginVanishing();
    co_yield Wait::For().Seconds(VanishTime);
    // This switches the crusher off from inside its own routine, which is why OnDisable stops the
    // routine only when it is not running in it.
    Pool::DespawnOrDestroy(self->object());
  }
};

void Crusher::SetUp() {
  fightsAlone = false;
  _mover->SetRubberBandDist(0.3f);
  for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>(true)) {
    if (collider->object() == object()) continue;
    _physicalCollider = collider;
    _initialPhysicalLayer = collider->layer();
    break;
  }
  _pushForceMultiplier = Random::Range(1.f, 1.1f);
  _wallScanner = Scanner(object(), LayerMask::Of(Layers::Obstacles), _chargeRange, 1.f, 1.f);
  _playerScanner = Scanner(object(), LayerMask::Of(Layers::Player), _chargeRange, 1.f, 1.f);
  // Nothing behind it is scanned, so it does not wind up for a target at its back.
  _wallScanner.rangeBehind = _playerScanner.rangeBehind = 0.f;
  _behaviour = Skein::Create<Behaviour>(this, {.startNow = true});  // up to its start mark
}

void Crusher::OnEnable() {
  Enemy::OnEnable();
  IsStunned = _shouldBeStunned = _shouldStopCharging = _shouldCharge = _isCharging = false;
  _bumpOutcome.reset();
  _mover->SetFacingMode(Mover::FacingMode::Ahead);
  _damageable->OnDeath.Subscribe(this, &Crusher::OnDeath);
  Count(Stat::Crushers, 1);
  FlashSpawn();
  _behaviour->Start(State::Approach, {.resetIfStarted = true});
}

void Crusher::OnDisable() {
  Enemy::OnDisable();
  _damageable->OnDeath.Unsubscribe(this, &Crusher::OnDeath);
  if (_physicalCollider) _physicalCollider->setLayer(_initialPhysicalLayer);
  _animator->setEnabled(false);
  Count(Stat::Crushers, -1);
  if (!Skein::In(_behaviour)) _behaviour->Stop(true);
  ReleaseDriver();
}

void Crusher::OnDeath() {
  // A fallen crusher lies where it fell and attacks no more: counted as attacking, a boss wave's crusher kept the
  // night's danger, and so a red moon's clock, standing for ever.
  AttackDone();
  _behaviour->Stop(true);
  _mover->Stop();
  PlayTrigger(APDeath);
  CountDeath();
}

Crusher::State Crusher::state() const { return _behaviour->latestGoto<State>(); }

bool Crusher::ShouldRetreat() const {
  return shouldRetreat || !Managers::Inst()->enemies->AnyActiveIndependentEnemies();
}

bool Crusher::ShouldWindUp() { return CanCrush(_playerScanner.GetClosest()) || CanCrush(_wallScanner.GetClosest()); }

void Crusher::OnTriggerEnter(Ref<Collider> other) {
  if (!enabled() || IsDead()) return;
  const Ref<Damageable> target = other->GetComponentInParent<Damageable>();
  if (!target) return;

  if (state() == State::Charge) {
    TryDamage(target);
  } else if (state() == State::Retreat && target->CompareTag(Tags::Wall)) {
    // Without this the selector, which asks ShouldRetreat during BackUp too, would turn the
    // back-up straight into a retreat again, and it would not get its run at the wall.
    shouldRetreat = false;
    _behaviour->Goto(State::BackUp);
  }
}

/// One that has walked right up to a wall before its wind-up is never going to enter it.
void Crusher::OnTriggerStay(Ref<Collider> other) {
  if (!enabled() || !_isCharging || _bumpOutcome || _mover->isPaused()) return;
  // The product is positive on the side it faces: at 3 with scale -1, a collider at 5 gives -2 and
  // is behind, one at 1 gives 2 and is ahead.
  const bool isAhead = (other->x() - x()) * localScale().x > 0.f;
  if (isAhead && other->parent() && other->parent()->CompareTag(Tags::Wall)) OnTriggerEnter(other);
}

void Crusher::TryDamage(Ref<Damageable> target) {
  if (!NetworkBigBoss::HasWorldAuth()) return Log::Error("ATTEMPTING TO DAMAGE CRUSHER CLIENTSIDE");
  if (!target->IsDamagedBy(DamageSource::Crusher)) return;
  // A wall that holds stops the charge even when something softer is met in the same moment.
  const BumpOutcome outcome = BumpInto(target);
  // A ChargeThrough never replaces a result that is already there, while BackUp and Stunned
  // replace whatever was set. A soldier and then a wall thus give the wall's result, and so does
  // the reverse order.
  if (!_bumpOutcome || outcome != BumpOutcome::ChargeThrough) _bumpOutcome = outcome;
}

Crusher::BumpOutcome Crusher::BumpInto(Ref<Damageable> target) {
  if (target->CompareTag(Tags::Player)) {
    ShakeCamera();
    target->ReceiveDamage(_damage, object(), DamageSource::Crusher);
    return BumpOutcome::ChargeThrough;
  }
  if (target->CompareTag(Tags::Wall)) {
    ShakeCamera();
    const int hitPoints = target->hitPoints();
    target->ReceiveDamage(_damageToWalls, object(), DamageSource::Crusher);
    // Less than 1 point left counts as a broken wall. With 10 damage, a wall of 10 leaves 0 and
    // the crusher backs up for another run; a wall of 11 leaves 1 and stuns it. The points must be
    // read before the damage is dealt.
    return hitPoints - _damageToWalls < 1 ? BumpOutcome::BackUp : BumpOutcome::Stunned;
  }
  const Ref<IFormationUnit> soldier = target->GetComponentInParent<IFormationUnit>();
  // A shield wall stops the charge and takes no damage from it; other soldiers are punted and run
  // through.
  if (soldier && soldier->GetFormation() && soldier->GetFormation()->IsShieldWall()) return BumpOutcome::Stunned;
  DamageByPunting(target);
  return BumpOutcome::ChargeThrough;
}

void Crusher::DamageByPunting(Ref<Damageable> target) {
  const float puntX = _puntXForce.Random() * Mathf::Sign(localScale().x);
  const float puntY = _puntYForce.Random();
  target->ReceiveDamage(_damage, object(), DamageSource::Crusher, {puntX, puntY});
}

// The sign of the scale gives the facing, so the result lies behind it. A scale other than 1 or -1
// would stretch the distance as well.
float Crusher::GetBackUpPosition() const { return x() - localScale().x * _backUpDistance; }

int Crusher::GetFrontFacingSide() const { return localScale().x > 0.f ? 1 : -1; }

bool Crusher::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void Crusher::ShakeCamera() {
  ShakeCameraAt(position());
  _shakeCall.Send();
}

void Crusher::OnPush(Vector2 velocity) {
  if (IsDead()) return;
  _mover->Stop();
  // Set before the goto, so that the selector agrees with it and does not choose another state.
  _shouldBeStunned = true;
  _rigidbody->setVelocity(velocity * _pushForceMultiplier);
  _behaviour->Goto(State::Stunned);
}

void Crusher::AnimateGait() { PlayTrigger(_mover->Speed() > StandingSpeed ? APWalk : APIdle); }

bool Crusher::IsAnimationStillPlaying() const {
  // A normalized time of 1 is one full play of the clip. During a transition the current state may
  // still be the old one, already past 1, so a transition counts as playing too.
  return _animator->IsInTransition() || _animator->GetCurrentStateInfo().normalizedTime < 1.f;
}

void Crusher::SetAnimation(int animCode) {
  _animator->ResetAllTriggers();
  _animator->SetTrigger(animCode);
}

void Crusher::UpdateActionState(int direction, bool, bool, bool, bool) {
  if (_mover->isPaused() || IsStunned) return;
  if (direction == 0) _shouldStopCharging = true;
  Steer(direction, _isCharging ? _chargingSpeed : _walkingSpeed);
}

void Crusher::UpdatePayState(bool payKey, bool payKeyDown, bool) {
  // The charge lasts while the key is held. A press counts only when the crusher is moving, and
  // letting go before PlayerControl has seen it cancels it.
  _shouldStopCharging = !payKey;
  if (payKeyDown && _mover->Speed() > StandingSpeed) _shouldCharge = true;
  if (!payKey) _shouldCharge = false;
}

SavedRecord Crusher::RetrieveData() { return CrusherData{BaseData(), int(state())}; }

void Crusher::ApplyData(const SavedRecord& record) {
  const auto data = record.As<CrusherData>();
  ApplyBaseData(data);
  // Only a retreat is carried over from the saved state; a restored crusher otherwise begins with
  // Approach when enabled. The or-assignment keeps a retreat that was already set.
  shouldRetreat |= data.state == int(State::Retreat);
}
