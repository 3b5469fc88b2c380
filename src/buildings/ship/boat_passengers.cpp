/*
 * Fills the boat and sends it off. The bell offers the deck as work and marks units with
 * `summonedToBoat`, up to the places left by those already aboard. SailAway then turns the boat,
 * boards archers and monarchs, and calls dogs and hermits, after which OnUpdate in boat.cpp waits
 * for the hermits. EmbarkAgain restores a crew from a save.
 */
#include "buildings/ship/boat.h"
#include "buildings/ship/boat_sail_position.h"
#include "citizens/character.h"
#include "citizens/farmer.h"
#include "citizens/pets/dog.h"
#include "citizens/worker.h"
#include "common/scene/managers.h"
#include "economy/hermits/hermit.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/sync/position_sync.h"
#include "platform/stats/stats.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"
#include "soldiers/archer.h"
#include "soldiers/guard_slot.h"
#include "soldiers/knight.h"
#include "soldiers/pikeman.h"
#include "units/damageable.h"
#include "units/wallet/wallet.h"
#include "world/challenge/challenge_data.h"
#include "world/nature/beach.h"

namespace {

constexpr int kOpen = Animator::StringToHash("Open");
// This is 0.3 to the left of the default `playerPosition` in the body's space, so the two monarchs
// do not overlap exactly.
constexpr Vector3 kPlayerTwoPosition{1.10625f, 0.71875f, 0.001f};

Dominion& Realm() { return *Managers::Inst()->dominion; }

/// Those of the roster who have not been called yet, nearest to `x` first.
template <class Unit>
std::vector<Ref<Unit>> NearestFirst(const Dominion::Roster<Unit>& roster, float x) {
  std::vector<Ref<Unit>> units;
  for (const Ref<Unit>& unit : roster) {
    if (unit && !unit->summonedToBoat) units.push_back(unit);
  }
  // Units at equal distance keep their roster order, because the sort is stable.
  std::ranges::stable_sort(units, {}, [x](const Ref<Unit>& unit) { return std::abs(unit->x() - x); });
  return units;
}

// Marks at most `places` units. With 2 places and three units, the third finds the count at 0 and
// ends the loop; zero or fewer places mark nobody.
template <class Unit>
void Summon(const Dominion::Roster<Unit>& roster, float x, int places) {
  for (const Ref<Unit>& unit : NearestFirst(roster, x)) {
    if (places-- <= 0) return;
    unit->summonedToBoat = true;
  }
}

}  // namespace

// The bell

void Boat::OnBoatSummonBellRang() {
  // JobAvailable reads this flag, so it must be set before the work is handed out below.
  HasSummonedPassengers = true;
  Realm().AddWork(this);
  Realm().ReassignWork();
  for (const Ref<GuardSlot>& slot : GetComponentsInChildren<GuardSlot>(true)) slot->setEnabled(true);

  if (CanPikemenAndFarmersBeSummonedToBoat()) {
    if (numPikemen < maxPikemen) Summon(Realm().Pikemen(), x(), maxPikemen - numPikemen);
    if (numFarmers < maxFarmers) Summon(Realm().Farmers(), x(), maxFarmers - numFarmers);
  }
  SummonKnights();
}

void Boat::SummonKnights() {
  // Knights and squires share one limit: of 3 places, one squire and one knight aboard leave 1.
  int places = maxKnights - numSquires - numKnights;
  const auto& knights = Realm().knights();
  if (std::ssize(knights) <= places) {
    for (const Ref<Knight>& knight : knights) knight->summonedToBoat = true;
    return;
  }
  const auto mark = [&places](const Ref<Knight>& knight) {
    if (places <= 0 || knight->summonedToBoat) return;
    knight->summonedToBoat = true;
    --places;
  };
  // Those who cannot ride out against a portal anyway go first.
  for (const Ref<Knight>& knight : knights) {
    if (!knight->CanCharge()) mark(knight);
  }
  // The second pass fills what is left in roster order, and `mark` skips those taken in the first.
  // With 3 places and five uncalled knights, two of whom cannot charge, those two go and then the
  // first of the others.
  for (const Ref<Knight>& knight : knights) mark(knight);
}

// Sailing away

void Boat::SailAway(Ref<Player> player) {
  if (const Ref<Beach> beach = Scenes::FindComponent<Beach>()) {
    setLocalScaleX(beach->x() < x() ? -1.f : 1.f);
  } else {
    setLocalScaleX(Random::Value() < 0.5f ? -1.f : 1.f);
  }
  Realm().RemoveWork(this);
  if (sailSound) sailSound->Play(position());
  for (const Ref<Animator>& animator : {sail, sailReflection}) {
    if (animator) animator->SetTrigger(kOpen);
  }
  Managers::Inst()->game->SailAway();
  if (sailPosition) sailPosition->hasCalledFollowers = true;
  // No update comes between this and CallCompanions, as SailAway runs through without yielding.
  // The hermits are therefore called before OnUpdate first looks at `incomingHermits`.
  state = State::WaitingForPassengers;
  Managers::Inst()->stats->SetMax(Stat::HermitsOnBoat, static_cast<float>(Realm().hermits.size()));

  const bool postsFull = BoardArchers();

  Game& game = *Managers::Inst()->game;
  game.SendInputTo(nullptr);
  game.SendSecondaryInputTo(nullptr);
  BoardMonarch(Realm().playerOne, playerPosition);
  if (Managers::IsP2Active()) BoardMonarch(Realm().playerTwo, kPlayerTwoPosition);

  CallCompanions();

  // The count is taken after boarding and credited to the monarch who paid, so without a payer
  // nothing is recorded.
  if (postsFull && IsCrewComplete() && player) {
    Stats::Increment(Stat::P1_TravelingWithFullShip, Stat::P2_TravelingWithFullShip, player->playerId);
  }
}

bool Boat::BoardArchers() {
  bool full = true;
  for (const Ref<GuardSlot>& slot : guardSlots) {
    // A local reference is held, so the calls below do not depend on the slot still naming this
    // archer.
    const Ref<Archer> archer = slot->archer;
    if (!archer) {
      full = false;
    } else if (slot->isArcherPresent) {
      archer->GetComponent<Character>()->grabbable = false;
      archer->object()->SetParent(body);
      archer->BoardArcher(this);
    } else {
      // This archer has the post but has not reached it, so he is released and the post is
      // switched off.
      slot->object()->SetActive(false);
      archer->ExitGuardSlot();
    }
  }
  return full;
}

void Boat::BoardMonarch(Ref<Player> player, Vector3 place) {
  if (!player) return;
  player->object()->SetParent(body);
  player->setLocalScale({1.f, 1.f, 1.f});
  // The place is in the body's space, so it can be set only after the monarch has been made a
  // child of the body.
  player->setLocalPosition(place);
  if (player->damageable) player->damageable->invulnerable = true;
  if (player->wallet()) player->wallet()->AllowCollect = false;
  // From here the monarch should move with the deck alone, so position sync is switched off and
  // the rigidbody is made kinematic and brought to rest.
  if (const Ref<PositionSync> sync = player->GetComponent<PositionSync>()) sync->setEnabled(false);
  if (const Ref<Rigidbody> rigidbody = player->GetComponent<Rigidbody>()) {
    rigidbody->setKinematic(true);
    rigidbody->setVelocity({0.f, 0.f});
    rigidbody->freezePositionY = true;
  }
}

void Boat::CallCompanions() {
  // Both loops run over copies, so a dog or hermit that leaves its roster during the call does not
  // disturb the iteration.
  for (const Ref<Dog>& dog : std::vector(Realm().dogs)) {
    if (dog && dog->activeInHierarchy()) dog->DoJumpOnBoat(this);
  }
  for (const Ref<Hermit>& hermit : std::vector(Realm().hermits)) {
    if (hermit) hermit->OnBoatReady();
  }
  for (const Ref<MainCamera>& camera : CameraMarshaller::Inst()->GetAllCameras()) {
    if (camera) camera->SetTarget(object(), false, false, true);
  }
}

bool Boat::IsCrewComplete() const {
  // Pikemen count only when the current challenge lets them embark; otherwise this is true
  // whatever their number. By default a full crew is then 3 workers and any mix of 3 knights and
  // squires.
  const bool pikemenCount = !ChallengeData::Current() ||
                            !ChallengeData::Current()->GetOption(OptionalBehaviours::PikemenAndFarmersCanEmbark) ||
                            numPikemen >= maxPikemen;
  return std::ssize(numWorkers) == maxWorkers && numKnights + numSquires == maxKnights && pikemenCount;
}

// A boat that comes back from a save brings its crew along.
void Boat::EmbarkAgain() {
  for (const Ref<Worker>& worker : GetComponentsInChildren<Worker>(true)) worker->Embark(this);
  for (const Ref<Knight>& knight : GetComponentsInChildren<Knight>(true)) knight->Embark(this);
  for (const Ref<Pikeman>& pikeman : GetComponentsInChildren<Pikeman>(true)) pikeman->Embark(this);
  for (const Ref<Farmer>& farmer : GetComponentsInChildren<Farmer>(true)) farmer->Embark(this);
}
