/*
 * Handles what surrounds the dog's behaviour: whom it follows, how fast it runs, how it answers
 * threats, how it boards the boat and what is saved or sent to the peer. Each update settles the
 * monarch first, then the speed, then the distances to enemies and portals, and guards last, since
 * threats are measured from the monarch too and guarding depends on them. The updates start barks
 * and howls, and the animation callbacks finish them. SetupDog gives the dog its id and makes it
 * known to the network and the realm.
 */
#include "citizens/pets/dog.h"

#include "buildings/ship/boat.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/boarding.h"
#include "citizens/habits/sounds.h"
#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "enemies/enemy.h"
#include "enemies/portals/portal.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/animation/tween.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/fixed_net_ids.h"
#include "net/network_postbox.h"
#include "net/sync/position_sync.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "units/droppables/droppable.h"

using Bearings::Realm;

ENUM_NAMES(DogType, Dog, WolfPup);
ENUM_NAMES(DogPosition, Locked, Roaming, PickedUp, Stolen);

REFLECT(DogStatus) {
  FIELD(position);
  FIELD(land);
  FIELD(color);
  FIELD(type);
  FIELD(preferedPlayer);
}

REFLECT(DogData) {
  FIELD(color);
  FIELD(dogId);
  FIELD(attackDirection);
}

REFLECT(Dog, Component) {
  FIELD(preferedPlayer);
  FIELD(walkSpeed);
  FIELD(acceleration);
  FIELD(rubberBandDistOverride);
  FIELD(idleMoveFrequency);
  FIELD(idleWanderDist);
  FIELD(followOffsetDist);
  FIELD(startFollowingDist);
  FIELD(boatJumpDelay);
  FIELD(greedReactionDist);
  FIELD(portalReactionDist);
  FIELD(greedDangerArea);
  FIELD(greedProtectPlayerDist);
  FIELD(greedBarkPositionDistance);
  FIELD(greedBarkForTime);
  FIELD(barkCooldownTime);
  FIELD(howlCooldownTime);
  FIELD(numberOfBloodMoonHowls);
  FIELD(barkSound);
  FIELD(howlSound);
  METHOD(OnAnimBark);
  METHOD(OnAnimHowl);
  METHOD(OnAnimBarkComplete);
  METHOD(OnAnimHowlComplete);
  METHOD(OnAnimIdleComplete);
}

namespace {

constexpr Color kPlainCoat{0.8f, 0.8f, 0.8f, 1.f};
constexpr float kCatchUpSpeed = 3.f;  // On top of its monarch's.
constexpr float kAlarmSpeed = 5.f;
constexpr float kStandstillSpeed = 0.5f;
// Once it barks, a threat must get this much further away before it calms down.
constexpr float kAlarmedReachFactor = 1.2f;
constexpr int kIdleClips = 2;

// An offset of exactly 0 counts as left. The stored distance can only shrink, so the caller has to
// reset it before each round.
void NoteThreat(Sided<float>& nearest, float offset) {
  float& distance = nearest[offset > 0.f ? Side::Right : Side::Left];
  distance = std::min(distance, std::abs(offset));
}

bool IsAbout(Ref<Player> monarch) { return monarch && monarch->activeInHierarchy(); }

}  // namespace

void Dog::OnCreate() {
  _mover = GetComponent<Mover>();
  _droppable = GetComponent<Droppable>();
  _spriteFX = GetComponent<SpriteRendererFX>();
  _animator = UnitAnimator(object());
  _mover->SetRubberBandDist(rubberBandDistOverride);
  setColor(kPlainCoat);
  // When the second player joins or leaves, the target is dropped and the next update chooses
  // afresh.
  Managers::Inst()->game->OnP2JoinLeave.Subscribe(this, &Dog::ClearTargetPlayer);
  // Has to exist before OnEnable, which starts it.
  behaviour = CreateBehaviour();
  FollowAuthority();
}

void Dog::OnEnable() {
  Managers::Inst()->enemies->OnEnemiesSpawned.Subscribe(this, &Dog::Enemies_OnEnemiesSpawned);
  Managers::Inst()->stats->Increment(Stat::Dogs);
  if (!behaviour->running()) behaviour->Start();
}

void Dog::OnDisable() {
  // During teardown the realm and its managers may be gone, so there is nothing left to
  // unsubscribe from or count down.
  if (!Bearings::HasRealm()) return;
  Managers::Inst()->enemies->OnEnemiesSpawned.UnsubscribeAll(this);
  Managers::Inst()->stats->Decrement(Stat::Dogs);
}

void Dog::OnDestroy() {
  // The reference is set only for a dog that was registered with the network.
  if (parentHeaderRef) NetworkPostbox::DeregisterObject(parentHeaderRef);
  if (Bearings::HasRealm()) std::erase(Realm().dogs, Ref<Dog>(this));
}

// Call it once per dog, because each call registers the object and adds another entry to the
// realm's list. The id has to be stored first, as both the status lookup and netId read it.
void Dog::SetupDog(int dogID) {
  dogId = dogID;
  preferedPlayer = CampaignSaveData::current()->GetDogStatus()[dogId == 0 ? 0 : 1].preferedPlayer;
  NetworkPostbox::RegisterObject(object(), netId(), CRPCType::Dynamic);
  Realm().dogs.push_back(this);
}

int Dog::netId() const { return dogId == 0 ? FixedNetIds::DogID1 : FixedNetIds::DogID2; }
// The coat has no field of its own; the sprite's second recolor holds it, for saves and the
// network as well.
Color Dog::color() const { return _spriteFX->recolorB(); }
void Dog::setColor(Color color) { _spriteFX->setRecolorB(color); }
Dog::State Dog::state() const { return behaviour->latestGoto<State>(); }

void Dog::OnUpdate() {
  UpdateTargetPlayer();
  UpdateSpeed();
  SenseThreats();
  _animator.SetBool(kGuarding, isOnGuard());
  if (isOnGuard()) KeepGuard();
}

// Once it is out of reach of whoever dropped it, he may take it again.
void Dog::OnTriggerExit(Ref<Collider> other) {
  if (_droppable->pickUpPolicy() == PickUpPolicy::AnybodyExceptDropper && _droppable->dropper == other->object()) {
    _droppable->setPickUpPolicy(PickUpPolicy::Anybody);
  }
}

// Its monarch

void Dog::UpdateTargetPlayer() {
  const Dominion& realm = Realm();
  if (!IsAbout(_targPlayer)) _targPlayer = ChoosePlayer();
  const auto hasSameMonarch = [this](Ref<Dog> dog) { return dog && dog != this && dog->_targPlayer == _targPlayer; };
  // Two dogs should not share a monarch, so this one moves to the other. With a single player that
  // one is not about, and the fallback below brings the dog back to player one.
  if (_targPlayer && std::ranges::any_of(realm.dogs, hasSameMonarch)) {
    _targPlayer = _targPlayer == realm.playerOne ? realm.playerTwo : realm.playerOne;
  }
  if (!IsAbout(_targPlayer)) _targPlayer = realm.playerOne;
  RecalculateFollowDistance();
}

// A preference of 0 means the nearest monarch, 2 means player two, and other values mean player
// one.
Ref<Player> Dog::ChoosePlayer() const {
  if (preferedPlayer == 0) return Realm().GetNearestPlayer(x(), true);
  return preferedPlayer == 2 ? Realm().playerTwo : Realm().playerOne;
}

void Dog::RecalculateFollowDistance() {
  // Without a monarch or steed the last distance is kept.
  if (!_targPlayer || !_targPlayer->steed()) return;
  // Half the steed's width is added so that the gap starts at its edge: an offset of 1 and a width
  // of 3 give 2.5. Done each update, so a change of steed takes effect.
  followDistForTargPlayer = followOffsetDist + _targPlayer->steed()->spriteFX()->Renderer()->bounds().width / 2.f;
}

void Dog::UpdateSpeed() {
  float speed = state() == State::Bark ? kAlarmSpeed : walkSpeed;
  if (state() == State::Follow && _targPlayer) {
    // Approaches the target speed by at most acceleration times the frame time. A monarch at 4
    // gives a target of 7.
    speed =
        Mathf::MoveTowards(moveSpeed, _targPlayer->currentSpeed() + kCatchUpSpeed, acceleration * Time::deltaTime());
  }
  // It does not slow down in mid-run.
  if (speed > kStandstillSpeed && std::abs(_mover->Speed()) > kStandstillSpeed) speed = std::max(speed, moveSpeed);
  moveSpeed = std::max(speed, walkSpeed);
  _mover->SetGoalSpeed(moveSpeed);
}

// Danger

void Dog::SenseThreats() {
  // Both are cleared each update, or enemies and portals that are gone would still count as near.
  _greed = _portals = {};
  const auto note = [this](Threats& threats, float threatX) {
    NoteThreat(threats.toDog, threatX - x());
    if (_targPlayer) NoteThreat(threats.toPlayer, threatX - _targPlayer->x());
  };
  for (const Ref<Enemy>& enemy : Managers::Inst()->enemies->AllEnemies()) note(_greed, enemy->x());
  for (const Ref<Portal>& portal : Realm().AllPortals()) {
    // Portals in other states are no threat to it.
    if (portal->state == Portal::State::Open || portal->state == Portal::State::Passable) note(_portals, portal->x());
  }
}

// With a range of 10, a threat at 11 does not alarm a calm dog, but one that already barks stays
// alarmed until 12. This keeps it from flickering between the two at the edge.
bool Dog::IsWithinReach(const Threats& threats, Side side, float range) const {
  return threats.Nearest(side) < range * (state() == State::Bark ? kAlarmedReachFactor : 1.f);
}

bool Dog::isOnGuard() const {
  return std::ranges::any_of(BothSides, [this](Side side) { return IsGreedInRange(side) || IsPortalInRange(side); });
}

// Runs only while on guard, so both cooldowns stand still in quiet times. Under a red moon a howl
// that is due goes before barking.
void Dog::KeepGuard() {
  if (currHowlCooldown <= 0.f && Managers::Inst()->enemies->isRedMoon) {
    StartHowling(1);
  } else if (currBarkCooldown > 0.f) {
    currBarkCooldown -= Time::deltaTime();
  } else {
    SetBarking();
  }
  currHowlCooldown -= Time::deltaTime();
}

void Dog::Enemies_OnEnemiesSpawned(Ref<Portal> portal) {
  // Gives 1 for a portal to the right, -1 to the left and 0 at the same spot: a portal at 40 and a
  // dog at 10 make 1 - 0 = 1. StartHowling turns the dog that way.
  attackDirection = (portal->x() > x()) - (portal->x() < x());
  const Director& calendar = *Managers::Inst()->director;
  if (calendar.GetDay(calendar.CurrentDayForSpawning()) == DayType::bossDay) StartHowling(numberOfBloodMoonHowls);
}

void Dog::SetBarking() {
  // Set at once so that KeepGuard does not trigger a bark in every frame. OnAnimBarkComplete
  // starts it again, so the pause counts from the end of the bark.
  currBarkCooldown = barkCooldownTime;
  _animator.Trigger(kBarking);
}

void Dog::StartHowling(int repetitions) {
  _mover->SetDirection(attackDirection);
  numberOfHowls = repetitions;
  isHowling = true;
  _animator.SetBool(kHowling, true);
}

void Dog::StopHowling() {
  isHowling = false;
  _animator.SetBool(kHowling, false);
}

void Dog::OnAnimBark() { Sounds::PlayAt(barkSound, *this); }
void Dog::OnAnimHowl() { Sounds::PlayAt(howlSound, *this); }

void Dog::OnAnimBarkComplete() {
  currBarkCooldown = barkCooldownTime;
  // Clears a trigger that is still pending, which would otherwise play one more bark.
  _animator->ResetTrigger(kBarking);
}

// The peer's dog howls until the host's stops.
void Dog::OnAnimHowlComplete() {
  // Each finished howl takes one off: from 3 the count goes 2, 1, 0, and the third ends it. The
  // cooldown starts only then.
  if (!isHowling || --numberOfHowls > 0) return;
  StopHowling();
  currHowlCooldown = howlCooldownTime;
}

void Dog::OnAnimIdleComplete() { _animator.SetInteger(kIdleIndex, Random::Range(0, kIdleClips)); }

void Dog::HandleOnPickedUpChanged(bool pickedUp) {
  _animator.SetBool(kTaken, pickedUp);
  CampaignSaveData::current()->SetDogStatus(pickedUp ? DogPosition::PickedUp : DogPosition::Roaming,
                                            Managers::Inst()->game->currentLand, {}, {}, 0, dogId);
  // Being put down needs no more than the flag and the status. A dog that is picked up also drops
  // its monarch and leaves its running, guarding and howling poses.
  if (!pickedUp) return;
  ClearTargetPlayer();
  _animator.SetFloat(kSpeed, 0.f);
  _animator.SetBool(kGuarding, false);
  StopHowling();
}

// The boat

void Dog::DoJumpOnBoat(Ref<Boat> boat) {
  // Stored before the trigger, because JumpAboard reads it.
  _boat = boat;
  if (behaviour->running()) behaviour->TryTrigger(State::JumpOnBoat);
}

void Dog::JumpAboard() {
  constexpr float kLeapSeconds = 0.7f, kRiseSeconds = 0.5f, kDepthSeconds = 0.3f;
  // Aboard, it is mirrored with the boat.
  const Side towardsDeck = SideOf(_boat->body->x() + Boat::DeckLeft.x - x());
  // With the deck to the right, an unmirrored boat gives 1 and a mirrored one -1; the boat's own
  // mirroring then turns the dog the right way.
  const int direction = SideOf(_boat->localScale().x) == towardsDeck ? 1 : -1;
  _embark.Send(direction);

  // The parent comes first because the tweens below work in its local space, so the leap lands on
  // the deck even if the boat moves.
  object()->SetParent(_boat->body);
  Tween::LocalMoveX(object(), Boat::DeckLeft.x, kLeapSeconds);
  Tween::LocalMoveY(object(), Boat::DeckLeft.y, kRiseSeconds).SetEase(Ease::InBack);
  Tween::LocalMoveZ(object(), Boat::DeckLeft.z, kDepthSeconds);
  setLayer(LayerMask::NameToLayer(Layers::CollideWithGround));
  SettleAboard(direction);
}

void Dog::SettleAboard(int direction) {
  _animator->SetTrigger(kJump);
  const Ref<Rigidbody> body = GetComponent<Rigidbody>();
  // Physics must not move the dog any more, as the tweens and the boat now place it.
  body->setKinematic(true);
  body->Halt();
  _mover->Stop();
  _mover->SetDirection(direction);
}

// Puts the peer's dog aboard without playing the tweens. The direction is captured by value, so
// the callback may run after this method has returned.
void Dog::RecvEmbark(Side direction) {
  Boarding::WhenBoatIsThere(this, [this, direction](Ref<Boat> boat) {
    object()->SetParent(boat->object());
    SettleAboard(static_cast<int>(direction));
    _mover->setEnabled(false);
    _animator->SetFloat(kSpeed, 0.f);
    GetComponent<PositionSync>()->disableAnimPassthrough = true;
  });
}

// Saves and the peer

void Dog::SetAnimation(int animCode) {
  constexpr std::array kKnownCodes{kJump, kBarking, kGuarding, kHowling, kTaken, kSpeed, kIdleIndex};
  // Codes outside the list are ignored.
  if (std::ranges::count(kKnownCodes, animCode) > 0) _animator.ApplyReceived(animCode);
}

bool Dog::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attemped to re-register already registered RPC component 'Dog'!");
}

SavedRecord Dog::RetrieveData() { return DogData{color(), dogId, attackDirection}; }

void Dog::ApplyData(const SavedRecord& record) {
  const auto data = record.As<DogData>();
  setColor(data.color);
  // Loading also registers the dog, through SetupDog.
  SetupDog(data.dogId);
}

void Dog::GetSerializationData() { ByteBuffer::Write(color(), dogId); }

void Dog::DeserializeFromData() {
  Color coat;
  // Reads in the order GetSerializationData writes. The coat goes through a local because it is
  // kept in the sprite effect.
  ByteBuffer::ReadInto(coat, dogId);
  setColor(coat);
}
