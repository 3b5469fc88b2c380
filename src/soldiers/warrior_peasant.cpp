/*
 * Lets a peasant fight, either by himself through the state routine or under a player's control
 * through StrikeForPlayer. Both ways move one shared attackState from readying through waiting and
 * striking to complete, and ResetAttackState returns it to None. Events of the animation clips
 * make several of those steps, and only where the world is decided. ShouldAttack refreshes
 * closestEnemy as it judges the odds, and the Attacking section then works with that enemy.
 */
#include "soldiers/warrior_peasant.h"

#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/melee.h"
#include "citizens/habits/sounds.h"
#include "common/scene/layers.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "units/damageable.h"
#include "units/droppables/droppable_tool.h"

using Bearings::Realm;

REFLECT(WarriorPeasant, Peasant) {
  FIELD(readyRange);
  FIELD(attackRange);
  FIELD(attackDamage);
  FIELD(attackCooldown);
  FIELD(attackSuccessProbability);
  FIELD(fleeIfMoreThanThisManyEnemies);
  FIELD(hitBox);
  FIELD(attackSound);
  FIELD(_meleeMaxHitsPerAttack);
  METHOD(OnAnimAttackReady);
  METHOD(OnAnimAttack);
  METHOD(OnAnimAttackFinished);
}

REFLECT(WarriorPeasantData) { FIELD(despawnOnLoad); }

namespace {

constexpr int kAttacking = Animator::StringToHash("Attacking");
constexpr int kAttack = Animator::StringToHash("Attack");
constexpr int kBump = Animator::StringToHash("Bump");
constexpr int kGetUp = Animator::StringToHash("Get Up");
constexpr float kDoubtSeconds = 0.1f;

}  // namespace

struct WarriorPeasant::Behaviour : Routine::StateObject<WarriorPeasant> {
  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Section<&Behaviour::SetUp>()
        .Section<&Behaviour::Idling>(State::Idling)
        .Section<&Behaviour::PlayerControl>(State::PlayerControl)
        .Section<&Behaviour::GrabbingTool>(State::GrabbingTool)
        .Section<&Behaviour::Attacking>(State::Attacking)
        .Section<&Behaviour::Stunned>(State::Stunned)
        .Section<&Behaviour::Grabbed>(State::Grabbed)
        .Section<&Behaviour::Inert>(State::Inert);
  }

  Routine::Steps SetUp() {
    Routine::SelectWith([this] { return self->SelectState(); });
    co_return;
  }

  Routine::Steps Idling() {
    co_yield self->Loiter(0.f);
    co_yield Routine::Goto(self->SelectState());
  }

  Routine::Steps PlayerControl() {
    co_yield Wait::ForUpdate;
    // Comes round once per update while a player holds him. On release he goes to Idling, which
    // loiters first and then selects.
    co_yield Routine::Goto(self->isControlled() ? State::PlayerControl : State::Idling);
  }

  Routine::Steps GrabbingTool() { co_yield self->FetchTool({0.5f, 2.f}); }

  Routine::Steps Attacking() {
    // No blow can fall yet: CanStrike waits for AttackWait, which OnAnimAttackReady sets once the
    // clip is ready.
    self->ReadyAttack();
    while (self->closestEnemy && !self->closestEnemy->isDead) {
      Bearings::Face(*self->_mover, self->closestEnemy);
      if (CanStrike()) {
        co_yield Strike();
      } else {
        co_yield Wait::ForUpdate;
      }
    }
    self->ResetAttackState();
    co_yield Routine::Goto(State::Idling);
  }

  // Needs a closestEnemy, which the loop in Attacking has checked. With a cooldown of 2, a blow
  // struck at second 10 allows the next from second 12.
  bool CanStrike() const {
    return self->attackState == AttackState::AttackWait && Time::time() >= self->nextAttackTime &&
           Bearings::Distance(*self, *self->closestEnemy) <= self->attackRange;
  }

  Routine::Steps Strike() {
    // The probability delays a blow and does not make it miss: at 0.7, a draw of 0.8 costs a tenth
    // of a second and then he strikes all the same.
    if (Random::Value() > self->attackSuccessProbability) co_yield Wait::For().Seconds(kDoubtSeconds);
    // Set before the clip starts, because OnAnimAttackFinished moves on to Complete only from
    // Attacking.
    self->attackState = AttackState::Attacking;
    self->_animator.Trigger(kAttack);
    self->TryAttack();
    self->nextAttackTime = Time::time() + self->attackCooldown;
    co_yield [this] { return self->attackState == AttackState::Complete; };
    // The blow may have killed the enemy, so the loop in Attacking needs a fresh one, or null to
    // end the fight.
    self->FindClosestEnemy();
  }

  Routine::Steps Stunned() {
    co_yield self->LieStunned();
    co_yield Routine::Goto(self->SelectState());
  }

  Routine::Steps Grabbed() {
    co_yield Wait::Until().False(self->_character->iGrabbed());
    co_yield Routine::Goto(State::Idling);
  }

  Routine::Steps Inert() { co_return; }
};

ISkein<> WarriorPeasant::CreateBehaviour() {
  const ISkein<> routine = Skein::Create<Behaviour>(this);
  routine->onGoto.Subscribe(this, &WarriorPeasant::OnStateChange);
  return routine;
}

void WarriorPeasant::OnCreate() {
  Peasant::OnCreate();
  _enemyScanner = Scanner(object(), LayerMask::Of(Layers::Enemies), readyRange, 10.f, 2.f, true);
  _enemyScanner.SetTags({Tags::Troll, Tags::Enemy});
}

void WarriorPeasant::OnEnable() {
  Peasant::OnEnable();
  // A blow cut short by disabling would otherwise leave its phase standing and block steering and
  // new strikes.
  ResetAttackState();
}

void WarriorPeasant::OnDisable() {
  Peasant::OnDisable();
  EndControl();
}

// The tests run in order of priority, so a player's control goes before tools and fighting, but
// being stunned or grabbed goes before control. An inactive object counts as inert.
WarriorPeasant::State WarriorPeasant::SelectState() {
  if (_character->inert || !activeInHierarchy()) return State::Inert;
  if (_character->grabbed()) return State::Grabbed;
  if (_stunState != StunState::None) return State::Stunned;
  if (isControlled()) return State::PlayerControl;
  if (ShouldGrabTool()) return State::GrabbingTool;
  return ShouldAttack() ? State::Attacking : State::Idling;
}

void WarriorPeasant::OnStateChange(int previous, int next) {
  // A stun or a grab leaves Attacking without reaching the reset at its end, so the reset is made
  // here too. Re-entering Attacking keeps the phase.
  if (State(previous) == State::Attacking && previous != next) ResetAttackState();
}

// Inside the walls he goes for a tool even with an enemy near; outside, a fight he is willing to
// take comes first. The test may call ShouldAttack and so refresh closestEnemy.
bool WarriorPeasant::ShouldGrabTool() {
  return (Realm().IsWithinWalls(x()) || !ShouldAttack()) && Peasant::ShouldGrabTool();
}

void WarriorPeasant::HandleToolPickup(Ref<DroppableTool> tool) { _character->TakeUp(tool, TakeController()); }

// Fighting

void WarriorPeasant::FindClosestEnemy() {
  const Ref<SceneObject> enemy = _enemyScanner.GetClosest();
  closestEnemy = enemy ? enemy->GetComponent<Damageable>() : nullptr;
}

// Once a blow is under way, the enemy leaving readyRange does not end the fight. Outside the walls
// numbers decide: with a limit of 3 he faces three enemies but not four. Inside, numbers do not
// matter.
bool WarriorPeasant::ShouldAttack() {
  FindClosestEnemy();
  const bool isThreatened = closestEnemy && Bearings::Distance(*this, *closestEnemy) <= readyRange;
  if (attackState == AttackState::None && !isThreatened) return false;
  return Realm().IsWithinWalls(x()) || _enemyScanner.GetCount() <= fleeIfMoreThanThisManyEnemies;
}

void WarriorPeasant::ReadyAttack() {
  attackState = AttackState::ReadyingAttack;
  _mover->Stop();
  _animator.SetBool(kAttacking, true);
}

void WarriorPeasant::TryAttack() {
  Melee::Strike(object(), {.hitBox = hitBox, .damage = attackDamage, .maxHits = _meleeMaxHitsPerAttack});
}

void WarriorPeasant::ResetAttackState() {
  // A trigger that the animator has not used yet would stay set and start a blow in the next
  // fight.
  _animator->ResetTrigger(kAttack);
  _animator.SetBool(kAttacking, false);
  attackState = AttackState::None;
}

// The blow's phases move on where the world is decided; the other peer only shows the blow and hears it.

void WarriorPeasant::OnAnimAttackReady() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // Complete leads back to AttackWait, so one fight can hold many blows without being readied
  // again.
  if (attackState == AttackState::ReadyingAttack || attackState == AttackState::Complete) {
    attackState = AttackState::AttackWait;
  }
}

void WarriorPeasant::OnAnimAttack() {
  Sounds::PlayAt(attackSound, *this);
  // This step serves the player's blow. In the routine's own, Strike has already set Attacking and
  // nothing changes here.
  if (NetworkBigBoss::HasWorldAuth() && attackState == AttackState::AttackWait) attackState = AttackState::Attacking;
}

void WarriorPeasant::OnAnimAttackFinished() {
  if (NetworkBigBoss::HasWorldAuth() && attackState == AttackState::Attacking) attackState = AttackState::Complete;
}

// A monarch in its shape

void WarriorPeasant::UpdateActionState(int direction, bool startSprint, bool stopSprint, bool, bool) {
  // He stands still from the readying of a blow until its reset.
  if (attackState == AttackState::None) Steer(direction, startSprint, stopSprint, walkSpeed, runSpeed);
}

void WarriorPeasant::UpdatePayState(bool, bool payKeyDown, bool) {
  // A press during a blow is dropped, not queued, because the phase is no longer None.
  if (payKeyDown && attackState == AttackState::None) StartTask(StrikeForPlayer());
}

// Here the damage waits for the clip's OnAnimAttack event, whereas Strike deals it together with
// the trigger. No enemy, range or cooldown is checked, so a player may strike at nothing.
Task WarriorPeasant::StrikeForPlayer() {
  const auto phaseIs = [this](AttackState phase) {
    return Task::Until([this, phase] { return attackState == phase; });
  };
  ReadyAttack();
  co_yield phaseIs(AttackState::AttackWait);
  _animator.Trigger(kAttack);
  co_yield phaseIs(AttackState::Attacking);
  TryAttack();
  _animator.SetBool(kAttacking, false);
  co_yield phaseIs(AttackState::Complete);
  ResetAttackState();
}

// Saves and the peer

void WarriorPeasant::SetAnimation(int animCode) {
  if (NetworkBigBoss::HasWorldAuth()) return;
  if (animCode == kBump) {
    _animator.ResetTriggers({kGetUp});
    return _animator.ApplyReceived(animCode);
  }
  // Unlike the peasant's, its other moments leave one another be.
  _animator.ApplyReceived(animCode);
  // Has to follow ApplyReceived, since it reads the flag as the received moment leaves it. When
  // the fight is over, a blow not yet shown is dropped, as ResetAttackState does on the other
  // side.
  if (animCode == kAttacking && !_animator->GetBool(kAttacking)) _animator->ResetTrigger(kAttack);
}

bool WarriorPeasant::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(
      headerRef, "Attempted to re-registered already registered network component 'Warrior Peasant'!");
}

SavedRecord WarriorPeasant::RetrieveData() { return WarriorPeasantData{DespawnOnLoad}; }

void WarriorPeasant::ApplyData(const SavedRecord& record) {
  if (record.As<WarriorPeasantData>().despawnOnLoad) DespawnAfterLoad();
}
