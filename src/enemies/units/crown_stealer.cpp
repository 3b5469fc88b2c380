/*
 * Runs a crown-hunting enemy as a routine of sections, with a selector that chooses the next state
 * during a chase or a run for loot and leaves the other states to end by themselves. The charge,
 * Jump and OnFixedUpdate meet in _touchedGround: the jump clears it, the physics step raises it,
 * and the charge waits for it. Contacts go to TryDamage only around a jump or while a player
 * drives; at other times a touched crown may be picked up.
 */
#include "enemies/units/crown_stealer.h"

#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "common/units/target_cacher.h"
#include "common/units/util.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/droppables/droppable_registrar.h"
#include "units/effects.h"

ENUM_NAMES(CrownStealer::State, Chase, GrabLoot, Retreat, Charge, Frozen, PlayerControl);

REFLECT(CrownStealer, Thief) {
  FIELD(jumpSpeed);
  FIELD(wallJumpForce);
  FIELD(jumpCooldown);
  FIELD(chaseCooldownTime);
  FIELD(personalStunRecoveryTime);
  FIELD(slapGroundSound);
  METHOD(PlaySlapGround);
}

namespace {

/// It prowls until its quarry is this near, and then runs.
constexpr float RunRange = 10.f;
constexpr float TakeOffTime = 0.1f;
constexpr float SpeedAfterLanding = 0.3f;
/// For this long after a jump it hurts what it touches.
constexpr float StrikeTime = 0.5f;

// How long each kind of jump can last.
constexpr float WallJumpTime = 1.5f;
constexpr float PounceTime = 0.1f;
constexpr float DrivenWallJumpTime = 1.f;
constexpr float DrivenPounceTime = 0.4f;

bool IsPrey(Ref<Damageable> target) {
  if (target->surface == DamageSurface::Clone) return true;
  return target->CompareTag(Tags::Player) && target->GetComponent<Player>()->hasCrown;
}

}  // namespace

struct CrownStealer::Behaviour : Routine::StateObject<CrownStealer> {
  State startState{};  ///< A goto id; the start at creation leaves it at none and stops at the start mark.
  auto Arguments() { return std::tie(startState); }

  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Logged()
        .Slots("startState")
        .Section<&Behaviour::SetUp>()
        .Section<&Behaviour::Begin>()
        .Section<&Behaviour::Frozen>(State::Frozen)
        .Section<&Behaviour::Chase>(State::Chase)
        .Section<&Behaviour::PlayerControl>(State::PlayerControl)
        .Section<&Behaviour::GrabLoot>(State::GrabLoot)
        .Section<&Behaviour::Retreat>(State::Retreat)
        .Section<&Behaviour::Charge>(State::Charge);
  }

  // Only Chase and GrabLoot can be interrupted here. For the other states it returns the state
  // itself, so a leap, a thaw or a retreat lasts until its own section ends it, and frost is not
  // even looked at during a charge.
  State Priorities() {
    const State now = self->state();
    if (now != State::Chase && now != State::GrabLoot) return now;

    if (self->IsFrozen()) return State::Frozen;
    if (self->ShouldPlayerControl()) return State::PlayerControl;
    if (now == State::Chase && self->ShouldRetreat()) return State::Retreat;
    // The searches have side effects, so their order matters: this one rewrites _attackTarget,
    // ShouldGrabLoot rewrites _targetLoot, and FindOtherChargeTarget overwrites _attackTarget once
    // more. A stealer on its way to loot still breaks off for a priority target, but neither for a
    // low-priority one nor to retreat.
    if (self->FindPriorityChargeTarget()) return State::Charge;
    if (now == State::GrabLoot || self->ShouldGrabLoot()) return State::GrabLoot;
    return self->FindOtherChargeTarget() ? State::Charge : now;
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

  Routine::Steps Frozen() {
    self->_mover->Stop();
    co_yield Wait::For().Seconds(self->_personalFreezeRecoveryTime);
    co_yield Routine::Goto(State::Chase);
  }

  Routine::Steps Chase() {
    while (true) {
      co_yield Wait::ForUpdate;
      self->RegainFooting();
      self->SetCourse();
      co_yield Wait::For().Seconds(self->chaseCooldownTime);
    }
  }

  Routine::Steps PlayerControl() {
    do co_yield Wait::ForUpdate;
    while (self->ShouldPlayerControl());
    co_yield Routine::Goto(State::Chase);
  }

  Routine::Steps GrabLoot() {
    co_yield self->RunToLoot();
    co_yield Routine::Goto(State::Chase);
  }

  Routine::Steps Retreat() { co_yield self->RunHome(); }

  // Picks one of three leaps: back from a take-over, over a wall, or at the prey. It then waits
  // until OnFixedUpdate reports a landing or a contact can be struck, rests, and goes back to
  // Chase.
  Routine::Steps Charge() {
    const Ref<SceneObject> target = self->_attackTarget;
    bool isPounce = false;
    if (self->ShouldPlayerControl() && self->_shouldJump) {
      // A leap backwards, away from the way it faces, as it is taken over.
      self->_shouldJump = false;
      self->Jump(-self->DirectionTo(nullptr), self->jumpSpeed, self->wallJumpForce, WallJumpTime, false, false);
      self->PassthroughAnimationSend(APCharge);
      PlayAt(self->chargeSound, self->position());
    } else if (target && target->CompareTag(Tags::Wall)) {
      self->Jump(self->x() < target->x() ? 1 : -1, self->jumpSpeed, self->wallJumpForce, WallJumpTime, false);
    } else {
      isPounce = true;
      self->Jump(self->DirectionTo(target), self->chargeSpeed, self->chargeJumpForce, PounceTime, true);
    }

    while (!self->_touchedGround.value && !self->IsDead()) {
      if (self->CanHitColliding()) {
        // The surface is read before the blow, so the rebound does not depend on what the blow
        // leaves of the target. _collidingDamageable is not cleared here: still set, it keeps
        // StrikeOnTheWay from being started below.
        const DamageSurface surface = self->_collidingDamageable->surface;
        self->_collidingDamageable->ReceiveDamage(self->hitDamage, self->object(), self->damageSource);
        self->ReboundFrom(surface);
        break;
      }
      co_yield Wait::ForUpdate;
      self->_chargeTime += Time::deltaTime();
    }

    if (self->IsDead() || !self->activeInHierarchy()) co_yield Routine::Complete;
    if (isPounce && !self->_collidingDamageable) self->StartTask(self->StrikeOnTheWay());
    self->_mover->Stop();
    if (isPounce) self->PlayTrigger(APRecover);
    co_yield Wait::For().Seconds(isPounce ? self->attackCooldown : self->jumpCooldown);
    co_yield Routine::Goto(State::Chase);
  }
};

// One array serves every stealer, so its contents hold only until the next search. ShouldGrabLoot
// reads it without suspending and keeps just the item it picks.
std::array<Ref<Droppable>, CrownStealer::LootSearchRoom> CrownStealer::sharedLootBuffer;

void CrownStealer::SetUp() {
  Thief::SetUp();
  _pushForceMultiplier = Random::Range(2.f, 2.2f);
  _touchedGround = {Animator::StringToHash("isTouchingGround"), Animator::StringToHash("isTouchingGroundFalse")};
  _pouncingAtPlayer = {Animator::StringToHash("IsPouncingAtPlayer"), Animator::StringToHash("IsPouncingAtPlayerFalse")};
  _goingDown = {Animator::StringToHash("GoingDown"), Animator::StringToHash("GoingDownFalse")};
  behaviour = Skein::Create<Behaviour>(this, {.startNow = true, .initWaitCap = 10});  // up to its start mark
}

void CrownStealer::OnEnable() {
  Thief::OnEnable();
  _shouldJump = true;
  StartSlowly();
  // Set directly and not through SetFlag, so nothing goes to the animator or the peer. A stealer
  // that has never jumped has an infinite time since its jump, so its first physics step marks it
  // as landed.
  for (MirroredFlag* flag : {&_touchedGround, &_pouncingAtPlayer, &_goingDown}) flag->value = false;
  FlashSpawn();
  Count(Stat::CrownStealers, 1);
  behaviour->Start(State::PlayerControl, {.resetIfStarted = true});
}

void CrownStealer::OnDisable() {
  Thief::OnDisable();
  _attackTarget = nullptr;
  Count(Stat::CrownStealers, -1);
  // Its own despawn at the portal switches it off from inside the routine, which then completes by itself.
  if (!Skein::In(behaviour)) behaviour->Stop(true);
}

void CrownStealer::HandleOnDeath() {
  behaviour->Stop(true);
  Thief::HandleOnDeath();
}

CrownStealer::State CrownStealer::state() const { return behaviour->latestGoto<State>(); }

// Hunting

void CrownStealer::SetCourse() {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  const Ref<SceneObject> quarry = dominion->GetNearestPlayerOrCrown(x());
  // Without a quarry the campfire takes its place, and the direction changes only outside the
  // extents. With the fire at 0 and extents of 8, a stealer at 9 gets toGo -9 and turns left,
  // keeps left right through the camp, and turns back when a later course finds it at -9.
  const float toGo = (quarry ? quarry->x() : dominion->campfirePosition) - x();
  // With nobody to hunt it patrols the camp.
  if (quarry || std::abs(toGo) > dominion->minDominionExtents) _direction = int(Mathf::Sign(toGo));
  if (Time::time() > _lastJumpTime + jumpCooldown) {
    _mover->SetSpeed(quarry && std::abs(toGo) <= RunRange ? runSpeed : walkSpeed, _direction);
  }
}

bool CrownStealer::ShouldRetreat() const {
  const Ref<Player> monarch = Managers::Inst()->dominion->playerOne;
  return _loot || shouldRetreat || (monarch && monarch->isOnBoat);
}

bool CrownStealer::FindPriorityChargeTarget() {
  Ref<Damageable> prey = Managers::Inst()->targetCache->GetClosestPriorityTargetWithinRange(x(), chargeRange, IsPrey);
  if (prey && !prey->IsDamagedBy(damageSource)) prey = nullptr;
  const Ref<SceneObject> obstacle = _wallScanner.GetClosest();

  // A wall is charged in place of the prey only if it stands between them: from 0, a wall at 3
  // comes before prey at 5, but a wall at 6 does not. With no prey in range any scanned obstacle
  // will do.
  if (obstacle && (!prey || Util::Between(obstacle->x(), x(), prey->x()))) {
    _attackTarget = ObstacleToCharge();
  } else {
    _attackTarget = prey ? prey->object() : nullptr;
  }
  return bool(_attackTarget);
}

bool CrownStealer::FindOtherChargeTarget() {
  const Ref<Damageable> prey =
      Managers::Inst()->targetCache->GetClosestLowPriorityTargetWithinRange(x(), chargeRange, IsPrey);
  _attackTarget = prey && prey->IsDamagedBy(damageSource) ? prey->object() : nullptr;
  return bool(_attackTarget);
}

bool CrownStealer::ShouldGrabLoot() {
  const int found = Managers::Inst()->dropManager->GetDroppablesInRange(
      x(), lootRange, sharedLootBuffer, [](Ref<Droppable> item) { return item->CompareTag(Tags::Crown); });
  // Only the first entries, as many as were found, belong to this search. A crown claimed by this
  // stealer itself still qualifies; one claimed by another does not.
  for (const Ref<Droppable>& item : std::span(sharedLootBuffer).first(size_t(found))) {
    if (!item || item->pickedUp() || (item->enemyClaimer && item->enemyClaimer != object())) continue;
    _targetLoot = item;
    return true;
  }
  _targetLoot = nullptr;
  return false;
}

void CrownStealer::PickupLoot(Ref<Droppable> droppable) {
  if (!_loot && droppable->CanBePickedUp(object())) Carry(droppable);
}

// The time test also covers steered jumps, which do not enter Charge, and the tail of a pounce:
// after a jump at 10 s, contacts count until 10.5 s.
bool CrownStealer::IsMidJump() const { return state() == State::Charge || Time::time() < _lastJumpTime + StrikeTime; }

void CrownStealer::OnTriggerEnter(Ref<Collider> other) {
  if (enabled() && (IsMidJump() || state() == State::PlayerControl)) TryDamage(other);
}

void CrownStealer::OnTriggerStay(Ref<Collider> other) {
  if (!enabled() || IsDead()) return;
  if (IsMidJump()) return TryDamage(other);
  const Ref<Droppable> item = other->CompareTag(Tags::Crown) ? other->GetComponent<Droppable>() : nullptr;
  if (item && !item->IsFake()) PickupLoot(item);
}

// Jumping

void CrownStealer::Jump(int direction, float speed, Vector2 force, float airTime, bool isPounce, bool withTrigger) {
  _currentJumpBuffer = airTime;
  SetFlag(_pouncingAtPlayer, isPounce);
  SetFlag(_touchedGround, false);
  Leap(direction, speed, force, withTrigger);
  // The new stamp restarts the air time and the strike window, and ends a StrikeOnTheWay that
  // still watches the jump before.
  _lastJumpTime = Time::time();
}

void CrownStealer::OnFixedUpdate() {
  const float sinceJump = Time::time() - _lastJumpTime;
  SetFlag(_goingDown, _rigidbody->velocity().y < 0.f && sinceJump > TakeOffTime);
  if (_touchedGround.value) return;

  // The time in the air is counted by a charge only: a steered jump comes down when its buffer has run out.
  const bool lands =
      _chargeTime > TakeOffTime && (_rigidbody->IsTouching(Tags::Ground) || _rigidbody->IsTouching(Tags::Wall));
  // A real touchdown keeps 30 percent of the velocity, so 5 becomes 1.5. A jump whose air time
  // merely runs out is marked as landed without being slowed here.
  if (lands) _rigidbody->setVelocity(_rigidbody->velocity() * SpeedAfterLanding);
  SetFlag(_touchedGround, lands || sinceJump > _currentJumpBuffer);
}

void CrownStealer::SetFlag(MirroredFlag& flag, bool value) {
  // OnFixedUpdate calls this on every step, so acting only on a change keeps the same code from
  // being sent again and again.
  if (std::exchange(flag.value, value) == value) return;
  _animator->SetBool(flag.on, value);
  _animSync->Send(value ? flag.on : flag.off);
}

void CrownStealer::SetAnimation(int animCode) {
  // "Holding" is a flag, which a trigger's reset would clear: the carried crown would drop out of its paws.
  for (const int trigger : {APCharge, APRecover}) _animator->ResetTrigger(trigger);
  // Undoes the coding of SetFlag: the off code is not used as a bool of its own but sets the on
  // bool to false. Codes that match no flag go on to the holding pair, and whatever is left is a
  // trigger.
  for (const MirroredFlag& flag : {_touchedGround, _pouncingAtPlayer, _goingDown}) {
    if (animCode == flag.on || animCode == flag.off) return _animator->SetBool(flag.on, animCode == flag.on);
  }
  if (animCode == APHolding || animCode == APHoldingFalse) return _animator->SetBool(APHolding, animCode == APHolding);
  _animator->SetTrigger(animCode);
}

void CrownStealer::PlaySlapGround() { PlayAt(slapGroundSound, position()); }

// Frost, pushes and a driving player

void CrownStealer::OnFreeze(float freezeDuration, Color freezeColor) {
  if (IsDead() || state() == State::Frozen || !activeInHierarchy()) return;
  // One frost at a time: a new one starts the thaw again.
  StopTask(_thawing);
  _thawing = StartTask(Freeze(freezeDuration, freezeColor));
}

void CrownStealer::OnPush(Vector2 velocity) {
  if (IsDead()) return;
  _mover->Pause(personalStunRecoveryTime);
  _rigidbody->setVelocity(velocity * _pushForceMultiplier);
}

void CrownStealer::AssumeControl(int playerId, Ref<IUnitController> unitController) {
  Thief::AssumeControl(playerId, unitController);
  if (NetworkBigBoss::HasWorldAuth()) StartTask(DamageWhileDriven());
}

Task CrownStealer::DamageWhileDriven() {
  while (ShouldPlayerControl() && !IsDead()) {
    // The contact is taken out before the damage is dealt, so one contact gives one blow, however
    // many frames this loop runs.
    if (CanHitColliding())
      std::exchange(_collidingDamageable, nullptr)->ReceiveDamage(hitDamage, object(), damageSource);
    co_yield Task::NextFrame();
  }
}

// A pounce counts as landed 0.1 s after its jump, while what it meets within 0.5 s is still taken for its target. A
// stealer that pounced at a monarch from two paces away met him only after that, flew through him unharmed, and
// pounced back through him from the far side, for as long as he stood still: a boss night's thief held the clock.
Task CrownStealer::StrikeOnTheWay() {
  // The stamp identifies the pounce. As soon as another jump changes _lastJumpTime this task ends,
  // and contacts are left to the new jump.
  const float jump = _lastJumpTime;
  while (_lastJumpTime == jump && Time::time() < jump + StrikeTime && !IsDead() && !ShouldPlayerControl()) {
    if (CanHitColliding()) {
      const Ref<Damageable> target = std::exchange(_collidingDamageable, nullptr);
      const DamageSurface surface = target->surface;
      target->ReceiveDamage(hitDamage, object(), damageSource);
      ReboundFrom(surface);
      co_return;
    }
    co_yield Task::NextFrame();
  }
}

void CrownStealer::UpdatePayState(bool, bool payKeyDown, bool) {
  if (!payKeyDown) return;
  if (_loot) return DropLoot();
  // A jump needs a stealer that is moving and has landed, so a second press in mid-air does
  // nothing.
  if (Mathf::Approximately(_mover->Speed(), 0.f) || !_touchedGround.value) return;

  const int ahead = DirectionTo(nullptr);
  _shouldJump = false;
  if (_mover->Speed() == runSpeed) {
    Jump(ahead, jumpSpeed, wallJumpForce, DrivenWallJumpTime, false, false);
  } else {
    Jump(ahead, chargeSpeed, chargeJumpForce, DrivenPounceTime, false, false);
  }
  SetAnimation(APCharge);  // for its own eyes only
}

// The state is saved as its enum value, Charge as 8 for instance. Loading only passes the record
// to RestoreLoot and starts no section here.
SavedRecord CrownStealer::RetrieveData() { return SaveWithLoot(int(state())); }
void CrownStealer::ApplyData(const SavedRecord& record) { RestoreLoot(record.As<TrollData>()); }
