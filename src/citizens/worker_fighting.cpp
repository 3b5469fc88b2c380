/*
 * Fights alongside the behaviour, and ties the worker to a shield wall. AttackRoutine picks a
 * target, squares up and swings. Swing sets attackState to AttackReady and then waits for
 * OnAnimAttacking and OnAttackFinished to move it on, so the blow lands in time with the
 * animation. SetFormation keeps the formation, the shield user and the animator in step.
 */
#include "citizens/habits/bearings.h"
#include "citizens/habits/melee.h"
#include "citizens/habits/sounds.h"
#include "citizens/worker.h"
#include "common/units/mover.h"
#include "enemies/pushable_pusher.h"
#include "realm/dominion.h"
#include "soldiers/formation.h"
#include "soldiers/npc_shield_user.h"
#include "units/damageable.h"

namespace {

constexpr float kLookAroundSeconds = 0.1f;
constexpr float kDoubtSeconds = 0.1f;
// An enemy this near makes him drop his work and stand ready.
constexpr float kAlarmRange = 3.f;
constexpr float kStandReadySeconds = 1.f;
constexpr float kForcedSwingSeconds = 0.5f;

}  // namespace

// Every branch waits at least once or swings, because a pass without a wait would keep the loop
// from handing control back.
Task Worker::AttackRoutine() {
  while (true) {
    co_yield Task::Until([this] { return !isControlled() || _forceAttack; });
    if (_forceAttack) {
      Bearings::Face(*_mover, _pseudoTarget);
      _mover->Pause(kForcedSwingSeconds);
      co_yield Swing();
    } else if (const Ref<Damageable> target = GetAttackTarget(); !target) {
      co_yield Task::Seconds(kLookAroundSeconds);
    } else if (SquareUpTo(target)) {
      co_yield Swing();
    } else {
      co_yield Task::NextFrame();
    }
  }
}

Ref<Damageable> Worker::GetAttackTarget() {
  if (isWorkingOffGround() || state() == State::Grabbed || state() == State::Inert) return nullptr;
  if (_pusher && _pusher->enabled()) return nullptr;
  // Outside the walls flight comes before fighting; inside he strikes even when ShouldFlee would
  // hold.
  if (!Bearings::Realm().IsWithinWalls(x()) && ShouldFlee()) return nullptr;
  return Melee::AsTarget(_enemyScanner.GetClosest());
}

// True when the enemy is in reach and he is ready to strike.
bool Worker::SquareUpTo(Ref<Damageable> target) {
  // With the default reach of 0.5, an enemy at 2 makes him drop his work, turn and stand, but
  // returns false. At 0.4 he may strike.
  const float distance = Bearings::Distance(*this, *target);
  if (Time::time() < nextAttackTime || distance > kAlarmRange) return false;

  Bearings::Face(*_mover, target);
  ResetWorkState(false);
  if (state() != State::InFormation) _mover->Pause(kStandReadySeconds);
  return distance <= attackRange;
}

Task Worker::Swing() {
  // Doubt only delays the blow: at a probability of 0.7, a roll of 0.9 costs him 0.1 seconds.
  if (Random::Value() > attackSuccessProbability && !_forceAttack) co_yield Task::Seconds(kDoubtSeconds);
  // Set before the trigger, since OnAnimAttacking ignores any other state.
  attackState = AttackState::AttackReady;
  _animator.Trigger(kAttack);
  co_yield Task::While([this] { return attackState == AttackState::AttackReady; });
  Melee::Strike(object(), {.hitBox = hitBox, .damage = attackDamage, .maxHits = maxHitsPerAttack});
  co_yield Task::While([this] { return attackState == AttackState::Attacking; });

  _mover->UnPause();
  _forceAttack = false;
  nextAttackTime = Time::time() + attackCooldown;
}

void Worker::OnAnimAttacking() {
  Sounds::PlayAt(attackSound, *this);
  if (attackState == AttackState::AttackReady) attackState = AttackState::Attacking;
}

void Worker::OnAttackFinished() {
  if (attackState == AttackState::Attacking) attackState = AttackState::Complete;
}

void Worker::ResetAttackState() {
  attackState = AttackState::None;
  if (!canAttack) return;
  _animator->ResetTrigger(kAttack);
  _animator.SetBool(kAttacking, false);
}

// The shield wall

std::span<const FormationUnitType> Worker::GetFormationUnitTypes() const {
  static constexpr std::array types{FormationUnitType::Worker, FormationUnitType::AnyShieldedUnit};
  return types;
}

bool Worker::CanJoinFormation(FormationType, Side) const { return !currentFormation && hasShield(); }

bool Worker::TryRecruit(Ref<Formation> formation) {
  // Nothing is changed on him unless the formation accepts him.
  if (!CanJoinFormation(formation->formationType, formation->side) || !formation->RegisterUnit(this)) return false;
  SetFormation(formation);
  return true;
}

void Worker::OnLeaveFormation() { SetFormation(nullptr); }

void Worker::SetFormation(Ref<Formation> formation) {
  currentFormation = formation;
  // Needs the shield user, which hasShield has confirmed before he could join.
  _shieldUser->SetFormation(formation);
  _animator.SetBool(kShieldWall, bool(formation));
}

void Worker::SetPushing(bool pushing) {
  if (_pusher) _pusher->setEnabled(pushing);
}
