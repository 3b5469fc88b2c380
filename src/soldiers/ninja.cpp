/*
 * Runs a ninja who fishes in peace and lies in ambush when danger or the hour calls for it.
 * OnCreate builds his routines once, and OnEnable resets his depth, outfit, side and protection
 * before it starts the main behaviour. That behaviour draws on the helpers here for hiding,
 * slashing, throwing stars and escaping in smoke, while the fishing routines fill in the steps of
 * the Fisher base class. The host decides; the peer follows through animation codes and through
 * messages for side and depth. A hiding spot is held by one ninja at a time and must be given back
 * when he is disabled.
 */
#include "soldiers/ninja.h"

#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/melee.h"
#include "citizens/habits/sounds.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/fixed_transform.h"
#include "common/units/mover.h"
#include "economy/shops/payable_sided_shop.h"
#include "economy/shops/shop_planner.h"
#include "engine/physics/rigidbody.h"
#include "net/network_big_boss.h"
#include "net/sync/animation_sync.h"
#include "platform/stats/stat.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "soldiers/archery.h"
#include "units/damageable.h"
#include "units/projectiles/arrow.h"

using Bearings::Realm;

REFLECT(Ninja, Fisher) {
  FIELD(runSpeed);
  FIELD(chaseSpeed);
  FIELD(timeChaseEnemies);
  FIELD(ambushTime);
  FIELD(fishingIdleTime);
  FIELD(enemySpotRange);
  FIELD(enemyClearanceRange);
  FIELD(lootRange);
  FIELD(attackRange);
  FIELD(attackDamage);
  FIELD(ninjaAttackAudio);
  FIELD(arrowPrefab);
  FIELD(rangedAttackRange);
  FIELD(numStars);
  FIELD(timeBetweenArrowReloads);
  FIELD(arrowShootForce);
  FIELD(shootPos);
  FIELD(angularForce);
  FIELD(smokebombPrefab);
  FIELD(ninjaSmokeAudio);
  FIELD(_strikeCooldown);
  FIELD(_maxEnemiesPerAttack);
  METHOD(ThrowStar);
  METHOD(OnStyleSwap);
  METHOD(OnFishCaught);
  METHOD(PlayAttackAudio);
  METHOD(PlaySmokeAudio);
}

REFLECT(NinjaData) {
  FIELD(assignedSide);
  FIELD(assignedWall);
  FIELD(assignedReadiness);
  FIELD(isFisher);
}

namespace {

// The further his hiding place, the more time he allows for each step of the way.
constexpr float kLongWayExponent = 1.1f;
constexpr float kWindUpSeconds = 0.1f;
constexpr float kRefillInterval = 30.f;
constexpr float kVanishSeconds = 1.f, kReappearSeconds = 0.4f;
constexpr float kEscapeDepth = 5.f;  // Inside the border.
constexpr float kWaterZ = -1.f;
constexpr float kCastDelay = 0.8f, kCatchDelay = 0.4f;

// Looks separately ahead and behind, and accepts only objects tagged as trolls or enemies.
// OnCreate makes three: one that sees only forward, a taller one that sees only backward, and one
// for stars that reaches equally far both ways.
Scanner EnemyScanner(Ref<SceneObject> observer, float ahead, float behind, float height) {
  Scanner scanner(observer, LayerMask::Of(Layers::Enemies), ahead, 30.f, height, true);
  scanner.rangeBehind = behind;
  scanner.SetTags({Tags::Troll, Tags::Enemy});
  return scanner;
}

}  // namespace

void Ninja::OnCreate() {
  Fisher::OnCreate();
  _character = GetComponent<Character>();
  _damageable = GetComponent<Damageable>();
  _fixedTransform = GetComponent<FixedTransform>();
  _animator = UnitAnimator(object());
  // Taken before SetUntouchable first runs, since that overwrites damagedBy and needs this value
  // to restore it.
  _originalDamageSource = _damageable->damagedBy;
  cachedRecvZ = _fixedTransform->z;
  _frontScanner = EnemyScanner(object(), enemySpotRange, 0.f, 1.f);
  _behindScanner = EnemyScanner(object(), 0.f, enemyClearanceRange, 3.f);
  _starScanner = EnemyScanner(object(), rangedAttackRange, rangedAttackRange, 1.f);

  behaviour = CreateBehaviour();
  slashRoutine = Skein::Create<&Ninja::Slash>(this);
  smokebombRoutine = Skein::Create<&Ninja::SmokebombRoutine>(this);
  doPreFishing = Skein::Create<&Ninja::doPreFishing_>();
  doFishingAction = Skein::Create<&Ninja::doFishingAction_>(this);
  doPostFishing = Skein::Create<&Ninja::doPostFishing_>(this);
  onFishingFinished = Skein::Create<&Ninja::onFishingFinished_>(this);
  // Without world authority the component is switched off, so OnUpdate doesn't pick hiding spots
  // there.
  if (!NetworkBigBoss::HasWorldAuth()) setEnabled(false);
}

void Ninja::OnEnable() {
  // Read again on every enabling, as he may have been placed at another depth since OnCreate. This
  // is the depth he returns to after fishing.
  cachedRecvZ = _fixedTransform->z;
  OnStyleSwap(0);
  Fisher::OnEnable();
  SetUntouchable(false);
  // Someone standing exactly at the campfire counts as Left. A saved or received side replaces
  // this guess, so it has to be applied after OnEnable.
  side = Realm().campfirePosition < x() ? Side::Right : Side::Left;
  _enlistment.Enlist(object(), Stat::Ninjas, Enlistment::Appeal::Priority);
  behaviour->Start();
}

void Ninja::OnUpdate() {
  // Repeated every frame while he has none, so a spot that is freed or built later is still found.
  if (!_currentHidingSpot) GetHidingSpot();
}

void Ninja::OnDisable() {
  for (const ISkein<>& routine : {behaviour, slashRoutine, smokebombRoutine}) {
    // An executing routine is left to finish by itself: the disabling may have been set off from
    // within it, for instance by the demotion at the end of SmokebombRoutine.
    if (routine->running() && !routine->executing()) routine->Stop();
  }
  Fisher::OnDisable();
  _fixedTransform->SetFixZ(cachedRecvZ);
  LeaveHidingSpot();
  _enlistment.Discharge();
}

Ninja::State Ninja::state() const { return behaviour->latestGoto<State>(); }

void Ninja::SendSide(Side newSide) {
  side = newSide;
  _setSide.Send(side);
}

// The dojo and the ambush

Ref<SceneObject> Ninja::GetDojo() const {
  for (const Ref<SceneObject>& placed : Managers::Inst()->shopPlanner->shops()) {
    const Ref<PayableSidedShop> shop = placed->GetComponent<PayableSidedShop>();
    if (shop && shop->shopType == UnsidedShopType::Ninja && shop->side == side) return placed;
  }
  return nullptr;
}

float Ninja::GetDojoPos() const {
  const Ref<SceneObject> dojo = GetDojo();
  // Without a dojo on his side, the campfire stands in for it.
  return dojo ? dojo->x() : Realm().campfirePosition;
}

bool Ninja::IsAmbushTime() const {
  // Danger overrides the clock.
  if (!Realm().isSafe()) return true;
  const float dojo = GetDojoPos();
  const float spot = _currentHidingSpot ? _currentHidingSpot->x() : Realm().GetBorderSide(side);
  // The way leads through the dojo, where he changes his clothes. From 20, with the dojo at 10 and
  // the spot at 42, it is 10 + 32^1.1, about 55.3 instead of 42, so he sets off earlier.
  const float way = std::abs(x() - dojo) + std::pow(std::abs(spot - dojo), kLongWayExponent);
  return Bearings::MustSetOff(way, runSpeed, ambushTime);
}

// Takes the first free spot in the list that lies outside the border, not the nearest. Call it
// only while he holds none, because it would replace the old spot without releasing it. With no
// match the field stays null.
void Ninja::GetHidingSpot() {
  for (const Ref<HidingSpot>& spot : Realm().GetHidingSpotList(side)) {
    const bool isOutside = spot->x() < Realm().border.left || spot->x() > Realm().border.right;
    if (spot->IsOccupied() || !isOutside) continue;
    _currentHidingSpot = spot;
    return spot->SetHider(this);
  }
}

void Ninja::LeaveHidingSpot() {
  // Emptied before the spot is told, so nothing that runs in response still finds him holding it.
  if (_currentHidingSpot) std::exchange(_currentHidingSpot, nullptr)->SetHider(nullptr);
}

void Ninja::OnHidingSpotDisable(Ref<HidingSpot> spot) {
  // Notices from a spot that isn't his are ignored. Once the field is null, OnUpdate looks for
  // another.
  if (spot == _currentHidingSpot) _currentHidingSpot = nullptr;
}

void Ninja::SetUntouchable(bool untouchable) {
  _damageable->damagedBy = untouchable ? DamageSource::None : _originalDamageSource;
}

// Fighting

ROUTINE(Ninja::Slash);
Routine::Steps Ninja::Slash() {
  if (Time::time() >= _nextSlashTime) {
    // The cooldown runs from the start of the swing, wind-up included: with 1.5 seconds, a slash
    // at 10 allows the next at 11.5. A call made too early only waits for one update, so a caller
    // that loops on this routine still yields.
    _nextSlashTime = Time::time() + _strikeCooldown;
    _mover->Stop();
    _animator.Trigger(kOnSlash);
    PlayAttackAudio();
    co_yield Wait::For().Seconds(kWindUpSeconds);
    // Reached only on the host's side of the routine's timing; the delay lets the swing be seen
    // before the blow lands.
    Melee::Strike(object(), {.hitBox = attackRange,
                             .damage = attackDamage,
                             .maxHits = _maxEnemiesPerAttack,
                             .hitsWildlife = false,
                             .hitsPortals = false,
                             .maxColliders = 50});
  }
  co_yield Wait::ForUpdate;
}

void Ninja::RefillStars() {
  // All stars come back together. A refill at 100 sets the next for after 130, but ThrowStar
  // overwrites that: a throw at 110 with a reload time of 8 allows a refill once 118 has passed.
  if (_starRespawnTime >= Time::time() || _currentNumStars >= numStars) return;
  _currentNumStars = numStars;
  _starRespawnTime = Time::time() + kRefillInterval;
}

// The client's ninja plays the same clip, and gets the host's star.
void Ninja::ThrowStar() {
  if (_currentNumStars <= 0 || !NetworkBigBoss::HasWorldAuth()) return;
  // The horizontal offset is multiplied by his scale, so a mirrored ninja throws from his other
  // side.
  const Ref<Arrow> star = Pool::Spawn(arrowPrefab, position() + Vector3(shootPos.x * localScale().x, shootPos.y, 0.f));
  star->object()->SetParent(parent());
  star->GetComponent<Rigidbody>()->setAngularVelocity(angularForce);
  // The vertical part doesn't depend on the direction: a force of 6 towards -1 gives (-6, 6).
  Archery::Launch(star, object(), arrowShootForce * Vector2(attackDirection, 1.f), true);
  --_currentNumStars;
  _starRespawnTime = Time::time() + timeBetweenArrowReloads;
}

// Restarts a routine that is already under way, so a second call begins again with a new cloud.
void Ninja::Smokeout() { smokebombRoutine->Start({.resetIfStarted = true}); }

// Each peer runs this with a cloud of its own.
ROUTINE(Ninja::SmokebombRoutine);
Routine::Steps Ninja::SmokebombRoutine() {
  const Ref<SceneObject> cloud = Pool::SpawnGO(smokebombPrefab, position());
  const Ref<Animator> smoke = cloud->GetComponent<Animator>();
  if (const Ref<SpriteRendererFX> figure = cloud->GetComponent<SpriteRendererFX>()) {
    figure->setRecolorA(_character->outfitColor());
    figure->setRecolorB(_character->skinColor());
  }
  PlaySmokeAudio();
  smoke->SetTrigger(kSmokeOut);
  _animator->SetTrigger(kOnSmokebomb);
  // This code, not the clip's own trigger, is what the peer needs: its SetAnimation answers
  // kSmokeOut by starting the whole routine there.
  _animator.SendCode(kSmokeOut);
  co_yield Wait::For().Seconds(kVanishSeconds);

  // He reappears inside the border on his own side: at 55 for a right-hand border at 60, at -55
  // for a left-hand one at -60.
  setX(Realm().GetBorderSide(side) - kEscapeDepth * Sign(side));
  PlaySmokeAudio();
  // The cloud may be gone after the wait, and he has to move all the same.
  if (cloud) {
    cloud->setX(x());
    smoke->SetTrigger(kSmokeIn);
  }
  co_yield Wait::For().Seconds(kReappearSeconds);
  SetUntouchable(false);
  // Both peers show the escape, but only the host changes what he is.
  if (NetworkBigBoss::HasWorldAuth()) _character->Demote();
}

void Ninja::PlayAttackAudio() { Sounds::PlayAt(ninjaAttackAudio, *this); }
void Ninja::PlaySmokeAudio() { Sounds::PlayAt(ninjaSmokeAudio, *this); }

// Fishing

bool Ninja::IsAvailable() const { return !currentJob && state() == State::Fishing && !_character->inert; }

// An event of the clips in which he changes his clothes at the dojo.
void Ninja::OnStyleSwap(int isFisher) {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // The clip passes a number: 1 means the fisher's outfit, anything else the ninja's.
  _isFisher = isFisher == 1;
  _animator.SetBool(kIsFisher, _isFisher);
}

// Used for saves and for the peer. It sets the Animator directly, and a fisher also needs the
// extra trigger to get into his fishing clips.
void Ninja::RestoreStyle(bool isFisher) {
  _isFisher = isFisher;
  _animator->SetBool(kIsFisher, isFisher);
  if (isFisher) _animator->SetTrigger(kForceFish);
}

ROUTINE(Ninja::doPreFishing_);
// He has nothing to prepare, so this step passes after one update.
Routine::Steps Ninja::doPreFishing_() { co_yield Wait::ForUpdate; }

ROUTINE(Ninja::doFishingAction_);
Routine::Steps Ninja::doFishingAction_() {
  co_yield Wait::For().Seconds(kCastDelay);
  _animator.Trigger(kStartFishing);
  // Set here and sent as well, because the peer doesn't run this routine. The depth stays until
  // onFishingFinished_ undoes both.
  SetZOverride(true);
  SendZOverride(true);
  co_yield Wait::For().Seconds(fishingIdleTime);
}

ROUTINE(Ninja::doPostFishing_);
Routine::Steps Ninja::doPostFishing_() {
  // Keeps a handle on this very routine, so that OnFishCaught can release the wait below when the
  // catch is done.
  catchRoutine = doPostFishing;
  co_yield Wait::For().Seconds(kCatchDelay);
  _animator.Trigger(kCatch);
  co_yield Wait::Until().Triggered(catchTrigger);
}

ROUTINE(Ninja::onFishingFinished_);
Routine::Steps Ninja::onFishingFinished_() {
  SetZOverride(false);
  SendZOverride(false);
  co_yield Wait::ForUpdate;
}

void Ninja::OnFishCaught() {
  // An event that comes while no catch is in progress is dropped.
  if (catchRoutine && catchRoutine->running()) catchRoutine->TryTrigger(catchTrigger);
}

void Ninja::SetZOverride(bool atWater) { _fixedTransform->SetFixZ(atWater ? kWaterZ : cachedRecvZ); }

void Ninja::SendZOverride(bool atWater) { _zOverride.Send(atWater); }

// Saves and the peer

void Ninja::SetAnimation(int animCode) {
  // Handled apart from the other codes, since an escape is more than a clip: it has a cloud,
  // sounds and a jump to a new place.
  if (animCode == kSmokeOut) return Smokeout();
  // Slash plays this sound on the host; the peer gets only the code and has to add it.
  if (animCode == kOnSlash) PlayAttackAudio();
  _animator.ApplyReceived(animCode);
}

void Ninja::PassthroughAnimationSend(int animCode) {
  if (const Ref<AnimationSync> sync = GetComponent<AnimationSync>()) sync->Send(animCode);
}

bool Ninja::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-register already registered network component 'Ninja'");
}

// The record's wall and readiness keep their defaults, and ApplyData doesn't read them.
SavedRecord Ninja::RetrieveData() { return NinjaData{.assignedSide = side, .isFisher = _isFisher}; }

void Ninja::ApplyData(const SavedRecord& record) {
  const auto data = record.As<NinjaData>();
  side = data.assignedSide;
  RestoreStyle(data.isFisher);
}

// The order and types must match the reading in DeserializeFromData: first the outfit, then the
// side as a number.
void Ninja::GetSerializationData() { ByteBuffer::Write(_isFisher, static_cast<int>(side)); }

void Ninja::DeserializeFromData() {
  bool isFisher = false;
  int sign = 0;
  ByteBuffer::ReadInto(isFisher, sign);
  // Only the sign counts: a negative number is Left, while zero and above are Right.
  side = sign < 0 ? Side::Left : Side::Right;
  RestoreStyle(isFisher);
}
