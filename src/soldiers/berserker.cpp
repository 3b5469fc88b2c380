/*
 * Carries a berserker through enabling, damage, recruiting, the leader's axe, and the rage, blow
 * and leap with which he fights. Left to himself he is moved by the state machine, which OnUpdate
 * steps; under a monarch it stands still, and UpdatePayState starts the same Rage, Leap and
 * Strike. Rage and Leap are tasks that stretch over frames: doneRaging, set by an animation
 * callback, ends the one, and touching the ground ends the other.
 */
#include "soldiers/berserker.h"

#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/melee.h"
#include "citizens/habits/tool_search.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool_helpers.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "economy/shops/payable_shield.h"
#include "enemies/pushable.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/trail_renderer.h"
#include "net/network_big_boss.h"
#include "platform/stats/stat.h"
#include "realm/dominion.h"
#include "soldiers/formation.h"
#include "soldiers/knight.h"
#include "units/damageable.h"
#include "units/droppables/droppable_registrar.h"
#include "units/droppables/droppable_shield.h"

using Bearings::Realm;

REFLECT(Berserker, Component) {
  FIELD(isLeader);
  FIELD(canBeRecruited);
  FIELD(attacksPortals);
  FIELD(walkSpeed);
  FIELD(runSpeed);
  FIELD(returnToWallTime);
  FIELD(distanceFromWall);
  FIELD(distanceFromFollowTarget);
  FIELD(enemySightRange);
  FIELD(invunerableTime);
  FIELD(hitBox);
  FIELD(attackDamage);
  FIELD(attackDamageForce);
  FIELD(maxNumHitEnemys);
  FIELD(attackCooldown);
  FIELD(leapDistance);
  FIELD(leapTime);
  FIELD(leapCooldown);
  FIELD(leapHitBox);
  FIELD(leapDamage);
  FIELD(leapDamageForce);
  FIELD(leapPushRange);
  FIELD(leapPushForce);
  FIELD(trail);
  FIELD(leapLandEffectPool);
  FIELD(pseudoTarget);
  FIELD(startRageButtonHoldDuration);
  METHOD(OnAnimRageDone);
  METHOD(OnAnimLeap);
  METHOD(OnAnimLeapLand);
}

REFLECT(BerserkerData) {
  FIELD(leaderShop);
  FIELD(despawnOnLoad);
}

namespace {

const Scanner::TagList kCreatures{Tags::Troll, Tags::Enemy};

constexpr FloatRange kRageDelay{0.6f, 1.3f};
constexpr float kTakeOffTimeout = 1.5f;
constexpr float kPushRangeBehind = 0.5f;
constexpr float kStaggerSeconds = 1.f;
constexpr float kPlayerRagePause = 2.f, kPlayerStrikePause = 0.5f;

}  // namespace

void Berserker::OnCreate() {
  character = GetComponent<Character>();
  mover = GetComponent<Mover>();
  rigidbody2d = GetComponent<Rigidbody>();
  damageable = GetComponent<Damageable>();
  animator = UnitAnimator(object());
  enemyScanner = Scanner(object(), LayerMask::Of(Layers::Enemies), enemySightRange, 10.f, 2.f, true);
  // Kept before a first leap can set the drag to zero, because EndFlight puts this value back.
  _groundDrag = rigidbody2d->drag;
  ShowTrail(false);
  BuildStateMachine();
  if (!NetworkBigBoss::HasWorldAuth()) setEnabled(false);
}

// Clears what an earlier life may have left behind, such as a rage cut off before its callback
// came. The side is read from where he stands, so he must be in place before this runs.
void Berserker::OnEnable() {
  ShowTrail(false);
  followTarget = nullptr;
  nextAttackTime = nextLeapTime = 0.f;
  doneRaging = true;
  fsm.GoToState(State::Rage);
  side = Realm().GetBorderSideForPosition(x());

  Realm().AddBerserker(this);
  _enlistment.Enlist(object(), Stat::Berserkers, Enlistment::Appeal::Priority);
  damageable->OnReceiveDamage.Subscribe(this, &Berserker::HandleOnReceiveDamage);
  Realm().OnBordersChanged.Subscribe(this, &Berserker::OnBordersChanged);
  Realm().OnBecameSafe.Subscribe(this, &Berserker::OnBecameSafe);
}

void Berserker::OnUpdate() {
  if (isControlled()) {
    // So that he still takes up a leader's axe when he is walked over it.
    ShouldGrabBerserkerLeaderTool();
    return;
  }
  fsm.Update();
  fsm.StepCoroutine();
}

void Berserker::OnDisable() {
  _enlistment.Discharge();
  damageable->OnReceiveDamage.UnsubscribeAll(this);
  ClearDroppableTarget();
  // A leap that is cut short never reaches its own EndFlight, and he would start his next life
  // without drag.
  EndFlight();
  // Dropped before the realm is looked for, so that the link goes even when there is no realm; the
  // copy still tells the stand below.
  const Ref<PayableShield> stand = std::exchange(leaderShop, nullptr);
  if (!Bearings::HasRealm()) return;

  Realm().RemoveBerserker(this);
  Realm().OnBordersChanged.UnsubscribeAll(this);
  Realm().OnBecameSafe.UnsubscribeAll(this);
  if (isLeader && stand) stand->OnKnightDestroyed();
  EndControl();
}

// Being hit stops him for a second and turns him to the attacker: at 10, a blow from 12 turns him
// right, one from 8 left. Without a damager he keeps his direction.
void Berserker::HandleOnReceiveDamage(int, Ref<SceneObject> damager, DamageSource) {
  mover->Pause(kStaggerSeconds);
  if (damager) mover->SetDirection(damager->x() > x() ? Side::Right : Side::Left);
}

// A shield wall has formed in the breach.
void Berserker::OnBordersChanged() {
  if (Realm().shieldWalls[side] && !fsm.IsIn(State::Rage) && !fsm.IsIn(State::Attack)) fsm.GoToState(State::Rage);
}

void Berserker::OnBecameSafe() { damageable->setHitPoints(damageable->initialHitPoints); }

// Following a knight

bool Berserker::TryRecruit(Ref<Knight> knight) {
  // An earlier followTarget is overwritten without a check; IsAvailableForJob tells whether he is
  // free, so ask it first.
  if (knight->side != side) return false;
  if (attacksPortals) enemyScanner.SetTags({});
  followTarget = knight;
  return true;
}

void Berserker::Disband(Ref<Knight> knight) {
  // A pooled berserker may have found another knight in a later life.
  if (knight != followTarget) return;
  enemyScanner.SetTags(kCreatures);
  followTarget = nullptr;
}

// The leader's axe

Ref<Droppable> Berserker::FindClosestLeaderTool() const {
  return Util::FindClosest(x(), Managers::Inst()->dropManager->droppedItemList, [this](Ref<Droppable> item) {
    return item->CompareTag(Tags::BerserkerLeaderTool) && item->isActiveAndEnabled() && item->CanBePickedUp(object()) &&
           item->CanFriendlyClaim(object());
  });
}

// Gives up the old target's claim and callback before taking the new one; null only gives up. The
// claim on the new one is made later, in GrabDroppableRoutine.
void Berserker::SetDroppableTarget(Ref<Droppable> tool) {
  if (droppableTarget) {
    droppableTarget->ClearFriendlyClaimIfClaimer(object());
    droppableTarget->OnDisabled.UnsubscribeAll(this);
  }
  droppableTarget = tool;
  if (tool)
    tool->OnDisabled.Subscribe(this,
                               static_cast<void (Berserker::*)(Ref<Droppable>)>(&Berserker::ClearDroppableTarget));
}

void Berserker::ClearDroppableTarget(Ref<Droppable> item) {
  if (item != droppableTarget) {
    Log::Error(this, "Got ClearDroppableTarget callback for {0} while droppableTarget is {1}",
               item ? item->name() : "null", droppableTarget ? droppableTarget->name() : "null");
  }
  ClearDroppableTarget();
}

void Berserker::OnTriggerStay(Ref<Collider> other) {
  if (!droppableTarget || !isActiveAndEnabled()) return;
  const Ref<DroppableShield> axe = ToolSearch::ToolAt(other).As<DroppableShield>();
  if (!axe || axe != droppableTarget) return;

  // The stand must know that its axe was taken before the axe leaves the world.
  const Ref<PayableShield> stand = axe->shieldShop;
  if (stand) stand->OnShieldTaken();
  // The stand is handed to the Berserker of whatever TakeUp answers, whose OnDisable and saved
  // data then account for it.
  character->TakeUp(axe, TakeController())->GetComponent<Berserker>()->leaderShop = stand;
}

// Fighting

Task Berserker::Rage() {
  // Lowered before the delay, so that UpdatePayState refuses a second rage or a strike from the
  // first moment. The task then ends only by OnAnimRageDone; it has no timeout.
  doneRaging = false;
  co_yield Task::Seconds(kRageDelay.Random());
  animator.Trigger(kRage);
  co_yield Task::Until([this] { return doneRaging; });
}

// The first wait ends when he has left the ground, or after 1.5 seconds if he never does; the
// second when he touches it again. Without the first he would count as landed at once, since he
// still stands there when the jump is ordered.
Task Berserker::Leap(float landingX) {
  mover->Stop();
  animator.Trigger(kLeap);
  mover->JumpTo(landingX, leapTime);
  rigidbody2d->drag = 0.f;
  character->SetBumpForce({0.f, 0.f});
  const float giveUpTime = Time::time() + kTakeOffTimeout;
  while (character->IsTouchingGround() && Time::time() < giveUpTime) co_yield Task::NextFrame();
  while (!character->IsTouchingGround()) co_yield Task::NextFrame();

  DoDamageArea(leapHitBox, leapDamage, leapDamageForce);
  DoPushArea(leapPushRange, kPushRangeBehind, leapPushForce);
  EndFlight();
  mover->Stop();
  animator.Trigger(kLeapLand);
}

void Berserker::EndFlight() {
  character->RestoreBumpForce();
  rigidbody2d->drag = _groundDrag;
}

// Starts the cooldown but does not check it; AttackRoutine and AttackForPlayer compare
// nextAttackTime first.
void Berserker::Strike() {
  animator.Trigger(kAttack);
  DoDamageArea(hitBox, attackDamage, attackDamageForce);
  nextAttackTime = Time::time() + attackCooldown;
}

void Berserker::DoDamageArea(const Rect& area, int damage, Vector2 force) {
  Melee::Strike(object(),
                {.hitBox = area, .damage = damage, .maxHits = maxNumHitEnemys, .maxColliders = 20, .force = force});
}

void Berserker::DoPushArea(float pushRange, float rangeBehind, Vector2 pushVelocity) {
  static const LayerMask creatures = LayerMask::Of(Layers::Enemies) | LayerMask::Of(Layers::Wildlife);
  for (const Ref<SceneObject>& found : Scanner::ScanAll(object(), pushRange, creatures, {}, rangeBehind, 0.5f)) {
    const Ref<IPushable> pushable = found->GetComponent<IPushable>();
    // The push fades with the square of the distance: with a range of 4, a creature 2 away gets 1
    // - 0.25, or 75 percent, and one at 4 gets none. Squaring drops the sign, so those behind him
    // fade alike. The range must not be zero.
    const float remoteness = (x() - found->x()) / pushRange;
    if (pushable) pushable->OnPush(pushVelocity * Vector2(worldScale().x, 1.f) * (1.f - remoteness * remoteness));
  }
}

void Berserker::ShowTrail(bool shown) {
  if (trail) trail->setEnabled(shown);
}

void Berserker::OnAnimLeapLand() {
  ShowTrail(false);
  leapLandEffectPool->Spawn()->setLocalScale({Mathf::Sign(worldScale().x), 1.f, 1.f});
}

// A monarch in his shape

void Berserker::UpdateActionState(int direction, bool startSprint, bool stopSprint, bool, bool) {
  Steer(direction, startSprint, stopSprint, walkSpeed, runSpeed);
}

void Berserker::UpdatePayState(bool payKey, bool payKeyDown, bool) {
  // With a hold of 1 second, letting go before 0.5 is a tap, reaching 1 starts the rage, and
  // letting go in between does nothing. downKeyPressed is needed because the lower branch also
  // runs while no key is touched; startedPlayerRage keeps one long hold from raging twice.
  if (payKeyDown) downKeyPressed = true;
  if (payKey) {
    rageTimer += Time::deltaTime();
    if (rageTimer < startRageButtonHoldDuration || startedPlayerRage || !doneRaging) return;
    startedPlayerRage = true;
    StartTask(RageForPlayer());
  } else {
    const bool wasTap = downKeyPressed && rageTimer < startRageButtonHoldDuration / 2.f;
    if (wasTap && doneRaging && character->IsTouchingGround()) AttackForPlayer();
    downKeyPressed = startedPlayerRage = false;
    rageTimer = 0.f;
  }
}

Task Berserker::RageForPlayer() {
  mover->Pause(kPlayerRagePause);
  co_yield Rage();
  character->Inspire(invunerableTime);
  mover->UnPause();
}

void Berserker::AttackForPlayer() {
  // Inspired, he can leap to pseudoTarget again as soon as the last leap has ended; leapCooldown
  // plays no part here. Otherwise he strikes, under the same cooldown as in the attack state.
  if (character->IsInspired()) {
    if (!_leap) _leap = StartTask(Leap(pseudoTarget->x()));
  } else if (Time::time() > nextAttackTime) {
    mover->Pause(kPlayerStrikePause);
    Strike();
  }
}

bool Berserker::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-registered already registered network component 'Berserker'!");
}

SavedRecord Berserker::RetrieveData() { return BerserkerData{leaderShop, DespawnOnLoad}; }

void Berserker::ApplyData(const SavedRecord& record) {
  const auto data = record.As<BerserkerData>();
  leaderShop = data.leaderShop.GetComponent<PayableShield>();
  if (data.despawnOnLoad) DespawnAfterLoad();
}
