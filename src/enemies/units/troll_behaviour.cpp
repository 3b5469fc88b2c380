// What a troll does, and how it chooses whom to charge and what to steal.

#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "common/units/target_cacher.h"
#include "enemies/portals/portal.h"
#include "enemies/units/troll.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "soldiers/formation_unit.h"
#include "units/damageable.h"
#include "units/droppables/droppable_registrar.h"
#include "world/cave/cave_helper.h"

namespace {

constexpr int APIdle = Animator::StringToHash("IsIdle");

/// How long it keeps its course before it looks for the crown again.
constexpr FloatRange ChaseLeg{3.f, 5.f};
/// A leap cannot end on the ground sooner than this.
constexpr float TakeOffTime = 0.1f;
// A factor, not a speed: landing at 3 leaves 0.9.
constexpr float SpeedAfterLanding = 0.3f;

/// An idle troll sheds one frame's time of speed after another while that leaves it moving, and so keeps what is
/// left after the last whole step: a crawl no faster than the frame time. A frame time of 0 would never get there.
float IdleCrawl(float speed, float frameTime) {
  if (speed <= 0.f) return speed;
  if (frameTime <= 0.f) return 0.f;
  // Speed 0.5 with a frame time of 0.2 leaves 0.1. Speed 0.5 with 0.25 divides evenly, and one
  // whole step of 0.25 is returned instead of a standstill.
  const float left = std::fmod(speed, frameTime);
  return left > 0.f ? left : frameTime;
}

}  // namespace

// The routine behind `behaviour`. Sections do the work and mostly end in a Goto, while Priorities
// can pull the troll out of one earlier. `locals` lasts for one run and hands the chosen target
// from Priorities to Charge.
struct Troll::Behaviour : Routine::StateObject<Troll> {
  State startState{};  ///< A goto id, which every start gives.
  auto Arguments() { return std::tie(startState); }

  struct Locals {
    Ref<SceneObject> chargeTarget;
    float timeOfLastAttack = 0.f;
  } locals;

  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Logged()
        .Waits(5)
        .Slots("startState")
        .Section<&Behaviour::Begin>()
        .Section<&Behaviour::Birthing>(State::Birthing)
        .Section<&Behaviour::PlayerControl>(State::PlayerControl)
        .Section<&Behaviour::Chase>(State::Chase)
        .Section<&Behaviour::Idle>(State::Idle)
        .Section<&Behaviour::GrabLoot>(State::GrabLoot)
        .Section<&Behaviour::Frozen>(State::Frozen)
        .Section<&Behaviour::Stunned>(State::Stunned)
        .Section<&Behaviour::Retreat>(State::Retreat)
        .Section<&Behaviour::Charge>(State::Charge);
  }

  /// Asked every frame. Only a troll that is on its way somewhere can be distracted; frost also stops a leap or a
  /// flight.
  State Priorities() {
    const State now = self->state();
    if (now == State::Retreat || now == State::Charge) return self->IsFrozen() ? State::Frozen : now;
    if (now != State::Chase && now != State::GrabLoot) return now;

    // The order is the ranking. A troll with loot returns Retreat before any search for a victim,
    // and a frozen or stunned one does not even get that far.
    if (self->IsFrozen()) return State::Frozen;
    if (self->IsStunned()) return State::Stunned;
    if (self->ShouldPlayerControl()) return State::PlayerControl;
    if (self->ShouldRetreat()) return State::Retreat;
    // The assignment is intended: Charge reads the target from here. This search ignores the
    // attack cooldown; only the low-priority one further down waits for it.
    if ((locals.chargeTarget = self->FindPriorityChargeTarget())) return State::Charge;
    // On the way to loot the search is skipped, so `_targetLoot` does not change under RunToLoot.
    if (now == State::GrabLoot || self->ShouldGrabLoot()) return State::GrabLoot;

    // After an attack at 10 with a cooldown of 2, a low-priority victim is considered only once
    // the time has passed 12.
    const bool isRested = Time::timeSinceSceneLoad() > locals.timeOfLastAttack + self->attackCooldown;
    if (isRested && (locals.chargeTarget = self->FindOtherChargeTarget())) return State::Charge;
    return now;
  }

  Routine::Steps Begin() {
    // The same troll can be started again after a despawn, so the last life's target and attack
    // time are wiped before the selector can use them.
    locals = {};
    Routine::SelectWith([this] { return Priorities(); });
    co_yield Routine::Goto(startState);
  }

  Routine::Steps Birthing() {
    co_yield Wait::For().Seconds(self->birthTime);
    co_yield Routine::Goto(State::Chase);
  }

  Routine::Steps PlayerControl() {
    do {
      co_yield Wait::ForUpdate;
      // The target in `locals` plays no part here: Jump aims a driven troll at `pseudoTarget`.
      if (self->_shouldCharge) co_yield Routine::Goto(State::Charge);
    } while (self->ShouldPlayerControl());
    co_yield Routine::Goto(State::Chase);
  }

  Routine::Steps Chase() {
    // Each pass sets course and speed once and then holds them for 3 to 5 seconds, so anger that
    // runs out midway shows only on the next leg. After a leg a random value is compared with
    // `idleChance`: the default of -1 never lets it idle, while 0.25 does so after about one leg
    // in four. No Goto names Idle; it is reached by its place right after Chase in Declare, so
    // keep the two together.
    do {
      co_yield Wait::ForUpdate;
      self->RegainFooting();
      const Ref<Dominion> dominion = Managers::Inst()->dominion;
      const Ref<SceneObject> quarry = dominion->GetNearestPlayerOrCrown(self->x());
      // With neither a player nor a crown to find, it heads for the campfire.
      self->targX = quarry ? quarry->x() : dominion->campfirePosition;
      self->_currentWalkSpeed = self->_angryTimeout > 0.f ? self->runSpeed : self->walkSpeed;
      const float catchUp = self->GetWaveSpeedMultiplier(self->targX, self->waveType, self->_waveTargetOffset);
      self->_mover->SetSpeed(self->_currentWalkSpeed * catchUp, self->HeadingToTarget());
      co_yield Wait::For().Seconds(ChaseLeg.Random());
    } while (Random::Value() > self->idleChance);
  }

  Routine::Steps Idle() {
    self->_animator->SetBool(APIdle, true);
    self->_mover->SetSpeed(IdleCrawl(self->_mover->Speed(), Time::deltaTime()));
    co_yield Wait::For().Seconds(self->idleTime);
    self->_animator->SetBool(APIdle, false);
    // Takes up the last leg's speed and heading, without the wave's catch-up factor, until Chase
    // sets a new course.
    self->_mover->SetSpeed(self->_currentWalkSpeed, self->HeadingToTarget());
    co_yield Routine::Goto(State::Chase);
  }

  Routine::Steps GrabLoot() {
    // This only walks there. The item is picked up in OnTriggerStay, after which Priorities sees
    // `_loot` and turns to Retreat.
    co_yield self->RunToLoot();
    co_yield Routine::Goto(State::Chase);
  }

  Routine::Steps Frozen() {
    self->_mover->Stop();
    co_yield Wait::For().Seconds(self->_personalFreezeRecoveryTime);
    // A flight cut short by frost is resumed, but a leap is not: it goes back to the chase.
    co_yield Routine::Goto(self->ShouldRetreat() ? State::Retreat : State::Chase);
  }

  Routine::Steps Stunned() {
    self->_mover->Stop();
    co_yield Wait::For().Seconds(self->_personalStunRecoveryTime);
    co_yield Routine::Goto(State::Chase);
  }

  Routine::Steps Retreat() { co_yield self->RunHome(); }

  Routine::Steps Charge() {
    // Cleared at once, so that one key press gives one leap.
    self->_shouldCharge = false;
    locals.timeOfLastAttack = Time::timeSinceSceneLoad();
    self->Jump(locals.chargeTarget);

    while (true) {
      // The troll still touches the ground as it takes off, so contact counts only after the
      // take-off time. With frames of 0.04 that is the third, at 0.12.
      if (self->_chargeTime > TakeOffTime && self->IsTouchingGround()) {
        self->_rigidbody->setVelocity(self->_rigidbody->velocity() * SpeedAfterLanding);
        break;
      }
      // The victim was noted by TryDamage in a trigger callback. The break limits a leap to one
      // blow.
      if (self->CanHitColliding()) {
        self->ApplyCollisionDamage(self->_collidingDamageable);
        break;
      }
      co_yield Wait::ForUpdate;
      self->_chargeTime += Time::deltaTime();
    }

    // Its victim may have struck back, and a running routine cannot be stopped from outside.
    if (self->IsDead() || !self->activeInHierarchy()) co_yield Routine::Complete;
    self->_mover->Stop();
    if (self->hasRecovery) {
      self->PlayTrigger(APRecover);
      co_yield Wait::For().Seconds(self->attackCooldown);
    }
    co_yield Routine::Goto(self->ShouldPlayerControl() ? State::PlayerControl : State::Chase);
  }
};

// One buffer serves all trolls, so its content holds only until the next search; ShouldGrabLoot
// copies its pick to `_targetLoot` straight away.
std::array<Ref<Droppable>, Troll::LootSearchRoom> Troll::sharedTargetToolBuffer;

void Troll::CreateBehaviour() { behaviour = Skein::Create<Behaviour>(this, {.initWaitCap = 10}); }

// A troll that is after the crown alone charges only targets tagged as players; the wall ahead is
// not subject to this test.
bool Troll::TargetPrioritySearchCondition(Ref<Damageable> target) const {
  return !lootCrownOnly || target->CompareTag(Tags::Player);
}

bool Troll::TargetIgnoreSearchCondition(Ref<Damageable> target) const {
  return ignoreClone && target->surface == DamageSurface::Clone;
}

/// A soldier, or else the wall ahead.
Ref<SceneObject> Troll::FindPriorityChargeTarget() {
  const Ref<Damageable> soldier = Managers::Inst()->targetCache->GetClosestPriorityTargetWithinRange(
      x(), chargeRange, [this](Ref<Damageable> target) { return TargetPrioritySearchCondition(target); },
      [this](Ref<Damageable> target) { return TargetIgnoreSearchCondition(target); });
  // Only the closest candidate is judged. If this damage source cannot hurt it, the obstacle ahead
  // is tried next.
  if (soldier && soldier->IsDamagedBy(damageSource)) return soldier->object();
  return ObstacleToCharge();
}

Ref<SceneObject> Troll::FindOtherChargeTarget() {
  const Ref<Damageable> victim = Managers::Inst()->targetCache->GetClosestLowPriorityTargetWithinRange(
      x(), chargeRange, [this](Ref<Damageable> target) { return TargetPrioritySearchCondition(target); });
  return victim && victim->IsDamagedBy(damageSource) ? victim->object() : nullptr;
}

/// It takes the item that has lain longest, not the nearest.
bool Troll::ShouldGrabLoot() {
  if (state() == State::Birthing) return false;
  const int found = Managers::Inst()->dropManager->GetDroppablesInRange(
      x(), lootRange, sharedTargetToolBuffer, [this](Ref<Droppable> item) { return DroppableSearchCondition(item); });
  // Entries past `found` are left over from earlier searches and must not be read.
  for (const Ref<Droppable>& item : std::span(sharedTargetToolBuffer).first(size_t(found))) {
    // A claim by one that has left play is no claim: it would keep the item from every other troll.
    const Ref<SceneObject> rival = item ? item->enemyClaimer : nullptr;
    // Its own claim does not rule an item out, so it can choose the same one again.
    if (!item || item->IsFake() || (rival && rival != object() && rival->activeInHierarchy())) continue;
    _targetLoot = item;
    return true;
  }
  // Keeps a target from an earlier search from being walked to.
  _targetLoot = nullptr;
  return false;
}

bool Troll::IsTouchingGround() const { return _rigidbody->IsTouching(Tags::Ground); }

void Troll::Jump(Ref<SceneObject> target) {
  // Anger begins with the leap, whether or not it hits.
  _angryTimeout = angryCooldown;
  Leap(DirectionTo(ShouldPlayerControl() ? pseudoTarget : target), chargeSpeed, chargeJumpForce);
}

void Troll::ApplyCollisionDamage(Ref<Damageable> target) {
  // The surface and the formation test are read before the blow, because the blow may take the
  // target out of play.
  const DamageSurface surface = target->surface;
  const bool isHard = surface == DamageSurface::Armored || surface == DamageSurface::Structure;
  const bool holdsTheLine = !isHard && target->GetComponent<IFormationUnit>();
  // Only above one hit point does it hit structures harder: with the defaults, a troll at 4 deals
  // 3 to a wall, and at 1 just `hitDamage`.
  const bool rams = surface == DamageSurface::Structure && _damageable->hitPoints() > 1;

  target->ReceiveDamage(rams ? toughTrollWallDamage : hitDamage, object(), damageSource);
  // An unarmoured formation soldier stops the troll dead; from anything else it rebounds.
  if (holdsTheLine) {
    _rigidbody->Halt();
  } else {
    ReboundFrom(surface);
  }
}

float Troll::RetreatSpeed(bool) const { return _loot ? lootSpeed : runSpeed; }

float Troll::RetreatPosition(Ref<Portal> portal) const {
  const Ref<CaveHelper> caves = Managers::Inst()->caveHelper;
  SidedCaveData& cave = caves->GetData(*this);
  // The portal is read only when no retreat into the cave is possible, and must exist then.
  return caves->InCave() && cave.IsRetreatToCavePossible() ? cave.RetreatXPosition() : portal->x();
}
