/*
 * Carries the boat from its first push to open water. Each update acts on `state`, which goes from
 * pushing to moored here and on to WaitingForPassengers through SailAway in boat_passengers.cpp.
 * Pushing and sailing both set `_speed`, which also decides the bow waves, and the sign of the
 * local x scale holds the sailing direction. World authority decides whether the component is
 * enabled, so a side without it does not simulate the boat. A save comes back as either pushing or
 * moored.
 */
#include "buildings/ship/boat.h"

#include "buildings/ship/boat_push_position.h"
#include "buildings/ship/boat_sail_position.h"
#include "buildings/ship/payable_boat.h"
#include "citizens/habits/sounds.h"
#include "citizens/worker.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "engine/animation/tween.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/stats/stats.h"
#include "presentation/camera/dejiggler.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "soldiers/guard_slot.h"
#include "world/challenge/challenge_data.h"

REFLECT(Boat, Workable) {
  FIELD(waterHeight);
  FIELD(pushSpeed);
  FIELD(forestSpeedMultiplier);
  FIELD(sailSpeed);
  FIELD(playerPosition);
  FIELD(maxWorkers);
  FIELD(maxKnights);
  FIELD(maxPikemen);
  FIELD(maxFarmers);
  FIELD(body);
  FIELD(sail);
  FIELD(sailReflection);
  FIELD(bowWaves);
  FIELD(waves);
  FIELD(fishPrefab);
  FIELD(fishSpawnTime);
  FIELD(floatSound);
  FIELD(sailSound);
  FIELD(splashSound);
  FIELD(sailPosition);
}

REFLECT(BoatData) {
  FIELD(state);
  FIELD(summonedPassengers);
}

ENUM_NAMES(BoatState, Pushing, WaitingForPlayer, WaitingForPassengers, Sailing);

namespace {

constexpr int kFixedNetId = 925;

constexpr float kSettleSeconds = 1.5f;
// It has arrived within this much of the sail position.
constexpr float kArrivalDistance = 0.125f;
// Trees on the shore slow the pushers down.
constexpr float kForestProbeHeight = 3.f;
// From rest, this reaches the default `sailSpeed` of 0.7 after 3.5 seconds.
constexpr float kSailAcceleration = 0.2f;
constexpr float kBowWaveSpeed = 0.25f;

constexpr float kFirstFishSeconds = 2.f;
constexpr float kFishSpread = 4.f;
constexpr float kFishDepth = 0.7f;
constexpr float kFishNearer = 0.3f;
constexpr float kFishSeconds = 2.f;
// These are factors for `fishSpawnTime`: with its default of 8, the next fish comes after 0.8 to
// 16 seconds.
constexpr FloatRange kFishInterval{0.1f, 2.f};
constexpr int kJump = Animator::StringToHash("Jump");

Dominion& Realm() { return *Managers::Inst()->dominion; }

// Updates repeat this call every frame, so Play is held back while the system is already playing.
// Switching off ends the emission but does not stop the system itself.
void SetEmitting(Ref<ParticleSystem> emitter, bool on) {
  if (!emitter) return;
  emitter->emitting = on;
  if (on && !emitter->isPlaying()) emitter->Play();
}

// Equal positions give 1 and not 0, so a scale set from this cannot flatten the boat.
float SignTowards(float from, float to) { return to < from ? -1.f : 1.f; }

}  // namespace

Vector3 Boat::GetRandomDeckPosition() {
  // A single random fraction moves all three axes, so depth goes with the place along the deck:
  // 0.5 gives x 0.125 and z 0.003 before rounding.
  return Dejiggler::RoundToPixels(DeckLeft + (DeckRight - DeckLeft) * Random::Value());
}

bool Boat::CanPikemenAndFarmersBeSummonedToBoat() {
  return ChallengeData::CurrentHasOption(OptionalBehaviours::PikemenAndFarmersCanEmbark);
}

// Life

void Boat::OnCreate() {
  _forestLayer = LayerMask::Of("Forest");
  state = State::Pushing;
  for (const Ref<GuardSlot>& slot : GetComponentsInChildren<GuardSlot>()) guardSlots.push_back(slot);
  _tweener = Tween::LocalMoveY(object(), waterHeight, kSettleSeconds).SetEase(Ease::OutBack);
  SetEmitting(waves, false);
  knightCoinCounts.clear();
  squireCoinCounts.clear();
  Realm().boat = this;
}

void Boat::OnEnable() {
  _fishSpawnTimer = kFirstFishSeconds;
  Managers::Inst()->stats->SetStat(Stat::Boats, 1.f);
  // An emitter that is still held is kept, so a second loop does not start on top of it.
  if (!_floatSoundEmitter && floatSound) _floatSoundEmitter = floatSound->PlayLooped(object());
}

void Boat::OnDisable() {
  // The reference is cleared along with the stop, so that the next OnEnable starts the loop again.
  if (_floatSoundEmitter) std::exchange(_floatSoundEmitter, nullptr)->Stop();
}

void Boat::OnStart() {
  NetworkPostbox::RegisterObject(object(), kFixedNetId, CRPCType::Dynamic);
  RegisterWithNetworkBoss();
  if (FindSailPosition()) FaceSailPosition();
  for (const Ref<BoatPushPosition>& position : GetComponentsInChildren<BoatPushPosition>(true)) {
    _pushPositions.push_back(position);
    position->SetBoat(this);
  }
  HandleAuthorityChange(NetworkBigBoss::HasWorldAuth());
  if (CampaignSaveData* campaign = CampaignSaveData::current()) campaign->currentReign.boatConstructed = true;
}

void Boat::OnDestroy() {
  DeregisterWithNetworkBoss();
  _tweener.Kill();
  // `Realm()` dereferences both the managers and the dominion, so each is checked before its first
  // use below.
  if (!Managers::InstExists()) return;
  if (Managers::Inst()->stats) Managers::Inst()->stats->SetStat(Stat::Boats, 0.f);
  if (!Managers::Inst()->dominion) return;
  // Another boat may have registered itself in its OnCreate by now, and that entry must stay.
  if (Realm().boat == this) Realm().boat = nullptr;
  Realm().RemoveWork(this);
}

void Boat::HandleAuthorityChange(bool newAuthorityState) {
  setEnabled(newAuthorityState);
  if (newAuthorityState) return;
  // OnUpdate no longer runs once the component is disabled, so the emitters are switched off here.
  // From then on OnPositionUpdated can still drive the bow waves.
  SetEmitting(bowWaves, false);
  SetEmitting(waves, false);
}

void Boat::OnPositionUpdated(float diff) { SetEmitting(bowWaves, diff != 0.f); }

bool Boat::FindSailPosition() {
  if (!sailPosition) sailPosition = Scenes::FindComponent<BoatSailPosition>();
  return bool(sailPosition);
}

void Boat::FaceSailPosition() {
  setLocalScaleX(SignTowards(x(), sailPosition->x()));
  side = x() < Realm().campfirePosition ? Side::Left : Side::Right;
}

// Moving

void Boat::OnUpdate() {
  switch (state) {
    case State::Pushing: UpdatePushing(); break;
    case State::WaitingForPlayer: break;
    case State::WaitingForPassengers:
      SetEmitting(waves, true);
      // Empty references count as nobody, so an empty list, or one whose hermits are all gone,
      // lets the boat leave at once.
      if (std::ranges::none_of(incomingHermits, [](const Ref<Hermit>& hermit) { return bool(hermit); })) {
        SetEmitting(bowWaves, true);
        state = State::Sailing;
      }
      break;
    case State::Sailing: UpdateSailing(); break;
  }
  // With the default values one pusher gives 0.2 and no bow waves, two give 0.4 and show them, and
  // two in the forest give 0.24, which is again too slow.
  SetEmitting(bowWaves, _speed > kBowWaveSpeed);
  UpdateFish();
}

void Boat::UpdatePushing() {
  if (!FindSailPosition()) return;
  FaceSailPosition();
  SetEmitting(waves, false);
  const float distance = sailPosition->x() - x();
  if (std::abs(distance) < kArrivalDistance) {
    // The speed must be zero here, because UpdateSailing later accelerates from whatever is left
    // in it. Telling the dock makes the boat payable, and the new state ends the offer of pushing
    // work.
    _speed = 0.f;
    sailPosition->BoatArrived(this);
    state = State::WaitingForPlayer;
    FaceSailPosition();
    return;
  }
  const int pushers = static_cast<int>(std::ranges::count_if(
      _pushPositions, [](const Ref<BoatPushPosition>& position) { return position && position->beingPushed(); }));
  if (pushers == 0) {
    _speed = 0.f;
    return;
  }
  _speed = pushSpeed * static_cast<float>(pushers);
  if (Physics::OverlapPoint({x(), y() + kForestProbeHeight}, _forestLayer)) _speed *= forestSpeedMultiplier;
  // The cap at the remaining distance keeps a long frame from carrying the boat past the dock.
  // Three pushers make 0.6 a second, so a frame of 0.02 seconds moves it 0.012.
  const float step = std::min(_speed * Time::deltaTime(), std::abs(distance));
  setX(x() + step * Mathf::Sign(distance));
}

void Boat::UpdateSailing() {
  SetEmitting(waves, true);
  _speed = std::min(_speed + kSailAcceleration * Time::deltaTime(), sailSpeed);
  // SailAway has already turned the scale towards the way out, so its sign is the heading.
  setX(x() + _speed * Time::deltaTime() * Mathf::Sign(localScale().x));
}

void Boat::UpdateFish() {
  _fishSpawnTimer -= Time::deltaTime();
  if (_fishSpawnTimer > 0.f) return;
  SpawnFish();
  _fishSpawnTimer = kFishInterval.Random() * fishSpawnTime;
}

void Boat::SpawnFish() {
  if (!fishPrefab) return;
  const float fishX = x() + Random::Range(-kFishSpread, kFishSpread);
  const float fishY = y() + Random::Range(-kFishDepth, 0.f);
  const Vector3 place{fishX, fishY, z() - kFishNearer};
  const Ref<SceneObject> fish = Pool::SpawnGO(fishPrefab, place, 0.f, parent());
  fish->setPosition(place);
  if (const Ref<Animator> animator = fish->GetComponentInChildren<Animator>()) animator->SetTrigger(kJump);
  const bool flipped = Random::Value() < 0.5f;
  fish->setLocalScaleX(flipped ? -1.f : 1.f);
  Sounds::PlayAt(splashSound, *fish);
  Pool::Despawn(fish, kFishSeconds);
}

// As a place of work, the deck takes workers aboard.

bool Boat::JobAvailable() const {
  return state == State::WaitingForPlayer && HasSummonedPassengers && HasRoomForWorker();
}

bool Boat::OnJobFinish(Ref<Worker> worker) {
  // Room is checked again because other workers may have come aboard while this one was on the
  // way. The second check follows Embark, so the worker who takes the last place also ends the
  // offer.
  if (state == State::WaitingForPlayer && HasRoomForWorker() && worker) worker->Embark(this);
  if (!HasRoomForWorker()) Realm().RemoveWork(this);
  return false;
}

// Saves

SavedRecord Boat::RetrieveData() { return BoatData{state, HasSummonedPassengers}; }

void Boat::ApplyData(const SavedRecord& record) {
  const auto data = record.As<BoatData>();
  const State saved = IsDefined(data.state) ? data.state : State::Pushing;
  // A departure is not resumed: a boat saved while Sailing comes back moored and must be paid for
  // again. An undefined state falls back to Pushing.
  state = saved == State::WaitingForPassengers || saved == State::Sailing ? State::WaitingForPlayer : saved;
  if (state != State::Pushing) {
    if (FindSailPosition()) sailPosition->BoatArrived(this);
    EmbarkAgain();
  }
  // This comes after EmbarkAgain, so that passengers who have entered themselves are already taken
  // off the places the bell fills.
  if (data.summonedPassengers) OnBoatSummonBellRang();
}

void PayableBoat::OnCreate() {
  Payable::OnCreate();
  _boat = GetComponent<Boat>();
}
