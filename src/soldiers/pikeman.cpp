/*
 * Ties the pikeman to the realm, his pike, formations, boats, saves and the peer. OnCreate builds
 * his routines, and on the host OnEnable enrols him and starts the behaviour last, once his side
 * and post are set. On a client he is disabled at once and follows animation codes and the embark
 * call. OnDisable undoes the enrolment and has the remaining pikemen distributed again.
 */
#include "soldiers/pikeman.h"

#include "buildings/ship/boat.h"
#include "buildings/walls/wall.h"
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/boarding.h"
#include "citizens/habits/sounds.h"
#include "common/scene/layers.h"
#include "common/units/fixed_transform.h"
#include "net/network_big_boss.h"
#include "platform/stats/stat.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "soldiers/formation.h"
#include "soldiers/pike_head.h"
#include "units/droppables/degradable_tool.h"

using Bearings::Realm;

REFLECT(Pikeman, Fisher) {
  FIELD(enemySpotRange);
  FIELD(runSpeed);
  FIELD(returnToWallTime);
  FIELD(damagingPike);
  FIELD(thrustSound);
  FIELD(fishingSound);
  FIELD(_zAxisOffsetWhileFishing);
  METHOD(OnFishCaught);
  METHOD(OnCatch);
}

REFLECT(PikemanData) {
  FIELD(fishingSide);
  FIELD(assignedSide);
  FIELD(assignedWall);
  FIELD(assignedReadiness);
  FIELD(remainingPikeUses);
  FIELD(summonedToBoat);
}

void Pikeman::OnCreate() {
  Fisher::OnCreate();
  _character = GetComponent<Character>();
  _fixedTransform = GetComponent<FixedTransform>();
  _animator = UnitAnimator(object());
  _enemyScanner = Scanner(object(), LayerMask::Of(Layers::Enemies), enemySpotRange, 3.f, 1.f, true);
  // Taken before any fishing can move him, as this is the depth he has away from the water.
  oldZ = _fixedTransform->z;
  CreateRoutines();
}

void Pikeman::OnEnable() {
  Fisher::OnEnable();
  // A client sees the host's pikeman and decides nothing for it.
  if (!NetworkBigBoss::HasWorldAuth()) return setEnabled(false);
  // Enabling gives a full pike, so GrabPike and ApplyData only have a lasting effect when they
  // come afterwards.
  remainingPikeUses = defaultPikeUses;
  summonedToBoat = _isEmbarked = false;
  // Must come before Assign, which copies side into the guard position. Standing exactly at the
  // campfire counts as left.
  side = x() > Realm().campfirePosition ? Side::Right : Side::Left;
  Assign(nullptr, 0);
  damagingPike->setEnabled(false);

  _enlistment.Enlist(object(), Stat::Pikemen, Enlistment::Appeal::Priority);
  Realm().AddPikeman(this);
  // Follows AddPikeman so that he is counted when the posts are shared out.
  Realm().DistributePikemen();
  behaviour->Start();
}

void Pikeman::OnUpdate() { currAnim.setValue(_animator->GetCurrentStateInfo().shortNameHash); }

void Pikeman::OnDisable() {
  // The behaviour may itself have led to his being disabled, and it is not stopped from within its
  // own step.
  if (!behaviour->executing()) behaviour->Stop();
  Fisher::OnDisable();
  StepBackFromWater();
  _enlistment.Discharge();
  // Without a realm, as when the scene is torn down, there is nothing left to sign off from. The
  // steps above need none and run regardless.
  if (!Bearings::HasRealm()) return;
  if (_currentFormation) _currentFormation->UnregisterUnit(this);
  Realm().RemovePikeman(this);
  Realm().DistributePikemen();
}

Pikeman::State Pikeman::state() const { return behaviour->latestGoto<State>(); }
void Pikeman::Hold() { behaviour->Goto(State::Held); }
bool Pikeman::IsAvailable() const { return !currentJob && state() == State::Fishing && !_character->inert; }

void Pikeman::GrabPike(Ref<DegradableTool> pike) {
  if (pike) remainingPikeUses = pike->currentUses;
}

// A fresh pike of 12 returns true for eleven hits; the twelfth brings the count to 0 and demotes
// him.
bool Pikeman::DecrementPikeUses() {
  if (--remainingPikeUses > 0) return true;
  _character->Demote();
  return false;
}

void Pikeman::OnFishCaught() {
  // A catch reported when the fishing step is no longer running is dropped.
  if (doFishingAction->running()) doFishingAction->TryTrigger();
}

void Pikeman::OnCatch() { Sounds::PlayAt(fishingSound, *this); }

std::span<const FormationUnitType> Pikeman::GetFormationUnitTypes() const {
  static constexpr std::array types{FormationUnitType::Pikemen};
  return types;
}

bool Pikeman::TryRecruit(Ref<Formation> formation) {
  if (!formation->RegisterUnit(this)) return false;
  // Set only once the formation has accepted him, since CanJoinFormation turns others down while
  // it is set.
  _currentFormation = formation;
  return true;
}

// Runs on the host and, through RecvEmbark, on the peer. Each call adds one to the boat's count,
// so it must be made once for each boarding.
void Pikeman::Embark(Ref<Boat> boat) {
  _isEmbarked = true;
  ++boat->numPikemen;
  Boarding::HopAboard(object(), boat);
  _animator->Play(kLookAround);
  _embark.Send();
}

void Pikeman::RecvEmbark() {
  Boarding::WhenBoatIsThere(this, [this](Ref<Boat> boat) { Embark(boat); });
}

// Saves and the peer

void Pikeman::SetAnimation(int animCode) {
  // These two clear each other's pending trigger, so that an older one cannot fire after the
  // newer. Readiness passes straight through, and any other code is logged and dropped.
  if (animCode == kLookAround || animCode == kFishing) {
    _animator.ResetTriggers({kLookAround, kFishing});
  } else if (animCode != kReadiness) {
    return Log::Error(this, "Pikeman received invalid remote animation code: {0}", animCode);
  }
  _animator.ApplyReceived(animCode);
}

SavedRecord Pikeman::RetrieveData() {
  return PikemanData{side, assignedGP.side, assignedGP.wall, assignedGP.readiness, remainingPikeUses, summonedToBoat};
}

void Pikeman::ApplyData(const SavedRecord& record) {
  const auto data = record.As<PikemanData>();
  // Any saved value other than Right, an unset one included, is read as Left.
  const auto orLeft = [](Side saved) { return saved == Side::Right ? Side::Right : Side::Left; };
  side = orLeft(data.fishingSide);
  assignedGP.side = orLeft(data.assignedSide);
  // side has to be restored by now, because Assign takes it for the post. Without a wall the post
  // from OnEnable stays.
  if (const Ref<Wall> wall = data.assignedWall.GetComponent<Wall>()) Assign(wall, data.assignedReadiness);
  // A saved count of 5 is kept, while 0 or less gives a fresh pike of 12.
  remainingPikeUses = data.remainingPikeUses > 0 ? data.remainingPikeUses : defaultPikeUses;
  summonedToBoat = data.summonedToBoat;
}

bool Pikeman::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
}

void Pikeman::GetSerializationData() { ByteBuffer::Write(_isEmbarked); }

void Pikeman::DeserializeFromData() {
  bool isEmbarked = false;
  ByteBuffer::ReadInto(isEmbarked);
  // Goes by way of RecvEmbark because the boat may not be there yet on a peer that has just
  // joined.
  if (isEmbarked) RecvEmbark();
}
