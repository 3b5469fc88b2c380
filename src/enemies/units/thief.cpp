/*
 * Supplies the moves of a loot thief: leaping at walls and bouncing off, seizing a droppable,
 * running it home, and settling what a stolen crown means for the reign. `_targetLoot` is what it
 * is after and `_loot` what it holds; Carry fills the latter, DropLoot gives it back to the world
 * and DestroyLoot removes it for good. A crown also starts a timed task that declares it lost once
 * the thief is far enough from the monarch, while reaching the portal declares it lost at once.
 * Both ways end in HandleCrownLoss, and death leads to DropLoot instead.
 */
#include "enemies/units/thief.h"

#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/pool_helpers.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "enemies/portals/portal.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "flow/game.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "monarch/player_camera.h"
#include "net/network_big_boss.h"
#include "net/sync/position_sync.h"
#include "platform/stats/stats.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "units/effects.h"
#include "world/cave/cave_helper.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"
#include "world/world.h"

REFLECT(TrollData, EnemyData) {
  FIELD(loot);
  FIELD(state);
}

REFLECT(Thief, Enemy) {
  FIELD(walkSpeed);
  FIELD(runSpeed);
  FIELD(lootRange);
  FIELD(damageSource);
  FIELD(hitDamage);
  FIELD(chargeRange);
  FIELD(chargeSpeed);
  FIELD(attackCooldown);
  FIELD(chargeJumpForce);
  FIELD(wallBounceForce);
  FIELD(knightBounceForce);
  FIELD(fastCharsMaterial);
  FIELD(head);
  FIELD(gooSpawner);
  FIELD(chargeSound);
  FIELD(coinPickupSound);
  FIELD(toolPickupSound);
  FIELD(footstepEmitter);
  FIELD(footstepAudioChance);
  METHOD(PlayFootstep);
}

namespace {

/// Fresh from the portal it stumbles along this slowly, for this long.
constexpr FloatRange SlowStart{0.2f, 0.7f};
constexpr float SlowStartTime = 2.f;

// About 0.067 seconds, the length of one frame at 15 frames a second.
constexpr float AttackHoldFrameDuration = 1.f / 15.f;
constexpr FloatRange ReboundSpread{0.8f, 1.2f};
constexpr float SpeedAfterTrampling = 0.8f;

constexpr Vector3 CrownAboveHead{0.f, 0.7f, -1.f / 256.f};
constexpr float DroppedLootCooldown = 5.f;

// With no second player, the reign is over as soon as player one is without a crown. Otherwise the
// crowns left decide: in a multiplayer challenge one remaining crown already ends it, elsewhere it
// takes none.
bool EndsTheReign() {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  if (!Managers::IsP2Active() && !dominion->playerOne->hasCrown) return true;
  return dominion->GetCrownsLeft() <= (ChallengeData::InMpChallenge() ? 1 : 0);
}

void LoseTheReign() {
  const Ref<Managers> managers = Managers::Inst();
  // A loss in the cave is handled there alone; neither the ordinary defeat nor the challenge check
  // follows.
  if (managers->caveHelper->InCaveSequence()) return managers->caveHelper->LoseInCave();
  managers->game->Lose(false);
  if (const Ref<ChallengeData> challenge = ChallengeData::Current()) challenge->CheckConditions(true, Stat::Null);
}

void ReturnCameraTo(Ref<Player> monarch) {
  if (!monarch) return;
  if (monarch->playerId == 1 && !Managers::COOP_ENABLED) {
    Director::SendClearCameraTargetOverride();
  } else {
    AimPlayerCamera(monarch->playerId, monarch->object());
  }
}

}  // namespace

const int Thief::APHolding = Animator::StringToHash("Holding");
const int Thief::APHoldingFalse = Animator::StringToHash("HoldingFalse");
const int Thief::APCharge = Animator::StringToHash("Charge");
const int Thief::APRecover = Animator::StringToHash("Recover");

void Thief::SetUp() {
  for (const Ref<SceneObject>& child : object()->children()) {
    if (child->CompareTag(Tags::PhysicalCollider)) _physicalCollider = child->GetComponent<Collider>();
  }
  // Layer and material are read while untouched, so that OnDisable and RegainFooting can restore
  // them.
  _initialPhysicalLayer = _physicalCollider->layer();
  _walkingMaterial = _physicalCollider->material();
  // The scan reaches exactly as far as a charge, and nothing behind counts, so any wall it finds
  // is ahead and within leaping distance.
  _wallScanner = Scanner(object(), LayerMask::Of(Layers::Obstacles), chargeRange, 1.f, 1.f);
  _wallScanner.rangeBehind = 0.f;
}

void Thief::OnEnable() {
  Enemy::OnEnable();
  retreatAtDawn = true;
  // IsFrozen adds the recovery time of the last frost to this. Minus infinity keeps the sum in the
  // past, whatever recovery time an earlier life left behind.
  _lastFrozenTime = -Mathf::Infinity;
  // An earlier life may have ended in mid-leap, with the fast material still on.
  RegainFooting();
  _damageable->OnDeath.Subscribe(this, &Thief::HandleOnDeath);
}

void Thief::StartSlowly() { _mover->SetSpeedMultiplier(SlowStart.Random(), SlowStartTime); }

void Thief::OnDisable() {
  Enemy::OnDisable();
  _damageable->OnDeath.Unsubscribe(this, &Thief::HandleOnDeath);
  _targetLoot = nullptr;
  _loot = nullptr;
  _collidingDamageable = nullptr;
  // PauseMotion may have been cut off while it held the body kinematic; the thief would come back
  // from the pool unable to be moved by forces.
  _rigidbody->setKinematic(false);
  _rigidbody->Halt();
  _physicalCollider->setLayer(_initialPhysicalLayer);
}

void Thief::HandleOnDeath() {
  _animator->speed = 1.f;
  _rigidbody->Halt();
  DropLoot();
  // The claim is given up only if it is still this thief's own, since another enemy may have
  // claimed the loot since.
  if (_targetLoot && _targetLoot->enemyClaimer == object()) _targetLoot->enemyClaimer = nullptr;
  CountDeath();
}

void Thief::PlayFootstep() {
  if (footstepEmitter && Random::Value() < footstepAudioChance) footstepEmitter->Play(position());
}

// Leaping

int Thief::DirectionTo(Ref<SceneObject> target) const {
  // With no target it keeps the way it faces. A target at exactly its own position counts as lying
  // to the left.
  return target ? (x() < target->x() ? 1 : -1) : int(Mathf::Sign(localScale().x));
}

void Thief::Leap(int direction, float speed, Vector2 force, bool withTrigger) {
  _physicalCollider->setMaterial(fastCharsMaterial);
  // Forgets whatever was touched before the leap, so that only contacts made during it can be hit.
  _collidingDamageable = nullptr;
  _mover->SetSpeed(speed, direction);
  _mover->Jump(force, direction);
  _chargeTime = 0.f;
  // Without the trigger the leap is the same in motion, but has neither animation nor sound.
  if (!withTrigger) return;
  PlayTrigger(APCharge);
  PlayAt(chargeSound, position());
}

void Thief::RegainFooting() { _physicalCollider->setMaterial(_walkingMaterial); }

// Only remembers what was touched and deals no damage. CanHitColliding asks again before the hit,
// as the target may have been switched off or become immune in between.
void Thief::TryDamage(Ref<Collider> touched) {
  const Ref<Damageable> target = touched->GetComponentInParent<Damageable>();
  if (target && target->IsDamagedBy(damageSource)) _collidingDamageable = target;
}

// A wall's collider lies on its root, whose parent is the island's layer by the camp: a leap at that parent, from the
// camp's side of the wall, went away from the wall, and a troll that had come in through the other side leapt back and
// forth before it for ever, with the red moon that it belonged to holding the clock.
Ref<SceneObject> Thief::ObstacleToCharge() {
  const Ref<SceneObject> obstacle = _wallScanner.GetClosest();
  if (!obstacle) return nullptr;
  const Ref<Damageable> holder = obstacle->GetComponentInParent<Damageable>();
  return holder ? holder->object() : obstacle->parent();
}

bool Thief::CanHitColliding() const {
  return _collidingDamageable && _collidingDamageable->activeInHierarchy() &&
         _collidingDamageable->IsDamagedBy(damageSource);
}

void Thief::ReboundFrom(DamageSurface surface) {
  // Must be read before PauseMotion halts the body. After trampling something soft the thief keeps
  // four fifths of its speed: 5 becomes 4.
  Vector2 after = _rigidbody->velocity() * SpeedAfterTrampling;
  if (surface == DamageSurface::Armored || surface == DamageSurface::Structure) {
    const Vector2 bounce = surface == DamageSurface::Armored ? knightBounceForce : wallBounceForce;
    // The scale turns the bounce to suit the facing. A force of (-3, 2) with scale (-1, 1) and a
    // spread of 1 gives (3, 2).
    after = bounce * ReboundSpread.Random() * Vector2(localScale());
  }
  if (activeInHierarchy()) pauseMotion = StartTask(PauseMotion(after));
}

Task Thief::PauseMotion(Vector2 velocityAfter) {
  _rigidbody->Halt();
  // Kinematic for the length of the hold, so that neither gravity nor a push moves the thief while
  // the blow is shown.
  _rigidbody->setKinematic(true);
  co_yield Task::Seconds(AttackHoldFrameDuration);
  _rigidbody->setKinematic(false);
  // A thief killed during the hold stays where it is and is not thrown on.
  if (!IsDead()) _rigidbody->setVelocity(velocityAfter);
}

// Frost

bool Thief::IsFrozen() const { return Time::timeSinceSceneLoad() < _lastFrozenTime + _personalFreezeRecoveryTime; }

Task Thief::Freeze(float duration, Color color) {
  Enemy::OnFreeze(duration, color);
  _lastFrozenTime = Time::timeSinceSceneLoad();
  _personalFreezeRecoveryTime = duration;
  // A pause still running would wake up in the frost and set the body moving. Stopping it can
  // leave the body kinematic, which is why the next line clears that.
  StopTask(pauseMotion);
  if (NetworkBigBoss::HasWorldAuth()) _rigidbody->setKinematic(false);
  _rigidbody->Halt();
  co_yield Thaw(duration, color);
}

// Loot

void Thief::Carry(Ref<Droppable> droppable) {
  _loot = droppable;
  _animSync->Send(APHolding);
  if (const Ref<PositionSync> sync = droppable->GetComponent<PositionSync>();
      sync && NetworkBigBoss::IsClientPresent()) {
    sync->SetSyncAndRemote(true, false);
  }
  droppable->setThiefRef(object());
  droppable->SetFake(true);
  droppable->setPickedUp(true);
  // Sent after the flags above are set, so that the values passed on are the new ones.
  droppable->SyncPickedUpAndFake();
  OnSeized(droppable);

  _animator->SetBool(APHolding, true);
  // The position, rotation and scale below are relative to the parent, so the parent has to be set
  // first.
  droppable->object()->SetParent(object());
  droppable->setLocalPosition(LootPosition);
  droppable->setLocalRotation(0.f);
  droppable->setLocalScale({-1.f, 1.f, 1.f});
  // Loot taken up while the game is still loading makes no sound.
  if (Managers::Inst()->game->state() == Game::State::Playing) {
    PlayAt(droppable->CompareTag(Tags::Coin) ? coinPickupSound : toolPickupSound, position());
  }
  if (const Ref<Crown> crown = droppable->GetComponent<Crown>()) _crownSequence = StartTask(PickupCrown(crown));
}

void Thief::DropLoot() {
  // Emptying the field first lets this be called again without harm: RunHome, death and the
  // release of control may each call it, and the later ones find nothing to drop.
  const Ref<Droppable> loot = std::exchange(_loot, nullptr);
  _animator->SetBool(APHolding, false);
  // The countdown must end with the grip, or it would still declare the crown lost while it lies
  // on the ground.
  StopTask(_crownSequence);
  if (!loot) return;
  _animSync->Send(APHoldingFalse);
  Log::Info("[TROLL] {0} - Drop loot {1}", name(), loot->name());
  if (!loot->activeSelf()) return;

  loot->friendlyClaimer = nullptr;
  loot->enemyClaimer = nullptr;
  loot->setThiefRef(nullptr);
  // The cooldown concerns the dropper. After a player-driven thief the policy below bars it from
  // picking the loot straight up again.
  loot->exceptDropperCooldown = DroppedLootCooldown;
  // Thrown up at 3 and sideways by up to 2.5 in the direction of its scale: with a scale of -1 the
  // sideways speed lies between -2.5 and 0.
  loot->Drop(object(), {worldScale().x * Random::Range(0.f, 2.5f), 3.f}, loot->localPosition(),
             ShouldPlayerControl() ? PickUpPolicy::AnybodyExceptDropper : PickUpPolicy::Anybody);
  if (const Ref<Coin> coin = loot.As<Coin>()) coin->doneMove = false;
}

Routine::Steps Thief::RunToLoot() {
  if (!_targetLoot) co_return;
  // The claim marks the loot as taken by this thief; HandleOnDeath gives it up again.
  _targetLoot->enemyClaimer = object();
  // Ends on arrival or as soon as the loot is gone or picked up, whichever comes first.
  co_yield _mover->SetGoal(_targetLoot->object(), runSpeed) |
      [this] { return !_targetLoot || _targetLoot->pickedUp(); };
}

Routine::Steps Thief::RunHome() {
  AttackDone();
  PassThroughWalls(_physicalCollider);
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  Ref<Portal> portal = dominion->ClosestSpawnerOnSameSideOfCampfire(object());
  if (!portal) portal = dominion->ClosestSpawner(dominion->GetBorderSideForPosition(x()), true);
  // Noted now because the portal may fall during the run, which would make `portal` itself empty
  // later on.
  const bool hasPortal = bool(portal);
  bool takesLoot = true;

  if (hasPortal) {
    co_yield _mover->SetGoal(RetreatPosition(portal), RetreatSpeed(true));
  } else {
    _mover->SetSpeed(RetreatSpeed(false), DirectionAwayFromCampfire());
    co_yield Wait::For().Seconds(WanderOffTime);
    BeginVanishing();
    co_yield Wait::For().Seconds(VanishTime);
    if (gooSpawner) gooSpawner->Spawn();
    takesLoot = false;  // it lets the loot fall where it fades
  }

  // Its death is handled by the death handler. One beaten down to no hit points without dying still lets its loot
  // fall here: the crown is not lost to a fallen thief, nor held for ever by one.
  if (IsDead()) {
    DropLoot();
    co_yield Wait::Forever;
  }
  // Switched off on the way, as when the island is unloaded, its mover stops short: it never reached the portal.
  if (!activeInHierarchy()) co_yield Routine::Complete;
  // The loot is given up before the fade, so a thief that has reached its portal can no longer be
  // killed for it while it vanishes.
  if (_loot && takesLoot) LoseLoot();
  // Asked a second time because losing the crown can end the reign, and the thief may be switched
  // off with it.
  if (!activeInHierarchy()) co_yield Routine::Complete;
  if (portal) portal->OpenWithDelayedClose();  // It may have fallen meanwhile.
  BeginVanishing();
  co_yield Wait::For().Seconds(VanishTime);
  // Loot lost at the portal is already gone and nothing happens here. A thief that had no portal
  // lets its loot fall at this point.
  DropLoot();
  Pool::DespawnOrDestroy(object());
  co_yield Routine::Complete;
}

float Thief::RetreatPosition(Ref<Portal> portal) const { return portal->x(); }

void Thief::LoseLoot() {
  // A thief beaten down to no hit points that still reaches its gate lets the loot fall there: the crown is not lost to
  // a fallen thief, and one that went into the gate with it left the reign without a crown for ever.
  if (IsDead()) return DropLoot();
  // The crown is found through `_loot`, so this must come before DestroyLoot empties it.
  LoseCrown();
  DestroyLoot();
}

void Thief::LoseCrown() {
  shouldRetreat = true;
  // Otherwise PickupCrown could handle the same loss a second time.
  StopTask(_crownSequence);
  if (const Ref<Crown> crown = _loot->GetComponent<Crown>()) {
    Count(Stat::TotalCrownsLost, 1);
    crown->Unassign();
    HandleCrownLoss(crown);
  }
}

void Thief::DestroyLoot() {
  if (const Ref<Droppable> loot = std::exchange(_loot, nullptr)) Pool::DespawnOrDestroyImmediate(loot->object());
}

// The crown

/// The monarch can still win it back by killing the thief, until the thief has got far enough away.
Task Thief::PickupCrown(Ref<Crown> crown) {
  // Only the peer with authority over the world moves the crown to the head and counts down.
  if (!NetworkBigBoss::HasWorldAuth()) co_return;
  crown->StopAllTasks();
  Managers::Inst()->world->SetTimeScale(1.f);
  crown->setHeldByFoe(true);
  crown->MoveToHead(head, CrownAboveHead, false);
  // A thief driven by a player wears the crown but starts no countdown, so distance alone never
  // loses it.
  if (ShouldPlayerControl() || DespawnOnLoad) co_return;

  CampaignSaveData::current()->currentReign.crownStolenBy = KindForChronicle();
  const auto isWithinReach = [&] {
    // A crown without an owner counts as within reach, so the wait goes on. The distance is tested
    // once per interval, and a short dash out of range and back can pass unnoticed.
    return !crown->owningPlayer || std::abs(crown->owningPlayer->x() - crown->x()) < Dominion::crownLostGraceDistance;
  };
  while (crown && isWithinReach()) co_yield Task::Seconds(Dominion::crownLostGraceTimer);
  if (!crown) co_return;

  // Comes before the loss is declared and before any wait for loading, so that the thief cannot be
  // killed for a crown that is about to be written off.
  BecomeUnstoppable();
  if (HoldsCrownLossWhileLoading()) {
    co_yield Task::While([] { return Managers::Inst()->game->state() == Game::State::Loading; });
  }
  HandleCrownLoss(crown);
}

void Thief::BecomeUnstoppable() {
  MakeFireproof();
  _damageable->invulnerable = true;
}

void Thief::HandleCrownLoss(Ref<Crown> crown) {
  // Done before the reign is judged, since the branch below may end the game.
  if (crown->crownType == CrownType::Cursed) ChallengeHolder::Inst()->FlushAllCursedChallengeStats();
  // A dead thief cannot end the reign, as its crown falls back into the world.
  if (EndsTheReign() && !IsDead()) {
    LoseTheReign();
  } else if (!ShouldPlayerControl()) {
    // Play goes on, so the camera returns to the monarch who was robbed, unless a player is
    // driving the thief.
    ReturnCameraTo(crown->owningPlayer);
  }
}

// Being driven, and saves

void Thief::ReleaseControl() {
  // Comes first because DropLoot asks whether a player is driving to decide who may pick the loot
  // up.
  DropLoot();
  Enemy::ReleaseControl();
}

void Thief::UpdateActionState(int direction, bool startSprint, bool stopSprint, bool, bool) {
  // The sprint is remembered between calls: a start turns it on, and a stop or standing still
  // turns it off. Any other call leaves it alone, so the key need not be reported each time.
  if (startSprint || stopSprint || direction == 0) _controllableSprinting = startSprint;
  Steer(direction, _controllableSprinting ? runSpeed : walkSpeed);
}

TrollData Thief::SaveWithLoot(int state) const { return {BaseData(), _loot, state}; }

void Thief::RestoreLoot(const TrollData& data) {
  ApplyBaseData(data);
  // A link that no longer leads to a droppable simply leaves the thief empty-handed.
  if (const Ref<Droppable> loot = data.loot.GetComponent<Droppable>()) PickupLoot(loot);
}
