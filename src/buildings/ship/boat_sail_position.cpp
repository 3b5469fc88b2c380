/*
 * Runs the dock from the boat's arrival to its departure. BoatArrived stores the boat, which opens
 * payment here and lets the bell find it. Pay starts the sailing routine and settles who paid for
 * the ship, and the routine calls Boat::SailAway one update later. A separate loop shows hints
 * while one of two monarchs is missing. A joining peer learns of the arrival from the serialized
 * data and searches for its own boat.
 */
#include "buildings/ship/boat_sail_position.h"

#include "buildings/ship/boat.h"
#include "buildings/ship/wharf.h"
#include "common/scene/managers.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/clock/dominion_timer.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "world/challenge/challenge_data.h"

REFLECT(BoatSailPosition, Payable) {
  FIELD(p1Hint);
  FIELD(p2Hint);
  FIELD(GemGuard);
  FIELD(GemBankChest);
}

ROUTINE(BoatSailPosition::BoatSailRoutine).Slots("payingPlayer");
ROUTINE(BoatSailPosition::HintRoutine);
ROUTINE(BoatSailPosition::DelayBoatRefUpdate);

namespace {

constexpr float kDeselectDelay = 0.5f;
constexpr float kHintSeconds = 1.f;
constexpr float kIdleHintSeconds = 2.f;
constexpr float kBoatSearchSeconds = 0.5f;

Dominion& Realm() { return *Managers::Inst()->dominion; }

}  // namespace

void BoatSailPosition::OnCreate() {
  Payable::OnCreate();
  boatSailRoutine = Skein::Create<&BoatSailPosition::BoatSailRoutine>(this);
  hintRoutine = Skein::Create<&BoatSailPosition::HintRoutine>(this, {.startNow = true});
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  // Without a challenge, or in one of another type, the gem objects are left as they are.
  if (!challenge || challenge->challengeType != ChallengeData::ChallengeType::TradeRoutes) return;
  for (const Ref<SceneObject>& gems : {GemGuard, GemBankChest}) {
    if (gems) gems->SetActive(false);
  }
}

bool BoatSailPosition::IsAtPayPoint(Ref<Player> player) const {
  return player && std::abs(PlayerPayPoint() - player->x()) < playerPayDistance;
}

bool BoatSailPosition::CanPay(Ref<Player> player) {
  const Ref<Player> playerOne = Realm().playerOne;
  if (!playerOne || !Payable::CanPay(player) || !_boat) return false;
  // The first monarch must be at the pay point even when the second one pays, and with two playing
  // both must be there. One who stays away blocks the payment.
  return IsAtPayPoint(playerOne) && (!Managers::IsP2Active() || IsAtPayPoint(Realm().playerTwo));
}

void BoatSailPosition::Pay() {
  boatSailRoutine->Start(interactingPlayer());
  // Without world authority, input and the director are stopped here at once, not only when the
  // routine reaches SailAway.
  if (!NetworkBigBoss::HasWorldAuth()) {
    Managers::Inst()->game->SendInputTo(nullptr);
    Managers::Inst()->director->playing = false;
  }
  SettleShipStatistics();
}

void BoatSailPosition::SettleShipStatistics() const {
  Stats& stats = *Managers::Inst()->stats;
  const int payer = interactingPlayer() ? interactingPlayer()->playerId : -1;
  // Whoever paid for every plank alone is credited with it, until the timer withdraws the credit.
  const auto credit = [&stats](Stat stat) {
    stats.SetBool(stat, true);
    DominionTimer::CreateInGameTimer(DominionTimerDuration::RESET_SAIL_AWAY_STAT_DURATION,
                                     DominionTimerActions::RESET_SAIL_AWAY_STAT_ID, true);
  };
  // The credit needs the other monarch's count to be 0. If the first paid 7 and the second 0, the
  // first gets it by paying now; with 5 and 2 nobody does. A payer of -1 matches neither branch.
  if (stats.GetInt(Stat::P2_PaidForShipPieces) == 0 && payer == 0) {
    credit(Stat::P1_PaidEverythingForSailAway);
  } else if (stats.GetInt(Stat::P1_PaidForShipPieces) == 0 && payer == 1) {
    credit(Stat::P2_PaidEverythingForSailAway);
  }
  // The counts are cleared only after they have been compared above, so the next ship starts from
  // zero.
  stats.SetStat(Stat::P1_PaidForShipPieces, 0.f);
  stats.SetStat(Stat::P2_PaidForShipPieces, 0.f);
}

Routine::Steps BoatSailPosition::BoatSailRoutine(Ref<Player> payingPlayer) {
  // Saving is blocked before the first yield, so the block is already in place when the boat
  // leaves and the wharf is destroyed.
  if (const Ref<Boat> boat = Realm().boat) boat->ShouldBlockSaving = true;
  // Read once, so that the same monarchs are marked as aboard and deselected later. The references
  // are still checked again after each wait, as they may be gone by then.
  const bool twoMonarchs = Managers::IsP2Active();
  if (Realm().playerOne) Realm().playerOne->isOnBoat = true;
  if (twoMonarchs && Realm().playerTwo) Realm().playerTwo->isOnBoat = true;
  co_yield Wait::ForUpdate;

  if (const Ref<Boat> boat = Realm().boat) boat->SailAway(payingPlayer);
  if (wharf) Destroy(std::exchange(wharf, nullptr)->object());
  co_yield Wait::For().Seconds(kDeselectDelay);

  if (Realm().playerOne) Deselect(Realm().playerOne);
  if (twoMonarchs && Realm().playerTwo) Deselect(Realm().playerTwo);
}

// The boat must not be null, since its sprites are collected here.
void BoatSailPosition::BoatArrived(Ref<Boat> boat) {
  _boatArrivalCall.Send();
  _boat = boat;
  _spriteFXs = boat->GetComponentsInChildren<SpriteRendererFX>();
}

void BoatSailPosition::RecvBoatArrival() {
  // The call carries no boat, so the receiver looks for the one in its own scene.
  if (const Ref<Boat> boat = Scenes::FindComponent<Boat>()) BoatArrived(boat);
}

// With two monarchs, the one at the dock is shown waiting for the other.
Routine::Steps BoatSailPosition::HintRoutine() {
  while (isActiveAndEnabled()) {
    const bool present = Managers::InstExists() && Managers::Inst()->dominion && Realm().playerOne &&
                         Managers::IsP2Active() && Realm().playerTwo;
    if (!present) {
      co_yield Wait::For().Seconds(kIdleHintSeconds);
      continue;
    }
    const bool oneThere = IsAtPayPoint(Realm().playerOne);
    const bool twoThere = IsAtPayPoint(Realm().playerTwo);
    // The hint belongs to the absent monarch: if only the second is at the pay point, `p1Hint`
    // shows. With both or neither there, both hints are hidden.
    if (p1Hint) p1Hint->SetActive(_boat && !oneThere && twoThere);
    if (p2Hint) p2Hint->SetActive(_boat && oneThere && !twoThere);
    co_yield Wait::For().Seconds(kHintSeconds);
  }
}

void BoatSailPosition::ApplyUpgradeData(Ref<SceneObject> newObject) {
  const Ref<BoatSailPosition> upgraded = newObject->GetComponent<BoatSailPosition>();
  if (!upgraded) return;
  // Only references that are set are handed over, so an empty one here does not wipe what the
  // upgraded dock already has.
  if (wharf) upgraded->wharf = wharf;
  if (_boat) upgraded->_boat = _boat;
  upgraded->hasCalledFollowers = hasCalledFollowers;
}

// The peer

void BoatSailPosition::GetSerializationData() {
  Payable::GetSerializationData();
  // DeserializeFromData must read in this same order, the base data first and then this flag.
  ByteBuffer::Write(bool(_boat));
}

void BoatSailPosition::DeserializeFromData() {
  Payable::DeserializeFromData();
  if (!ByteBuffer::ReadBool()) return;
  if (const Ref<Boat> boat = Scenes::FindComponent<Boat>()) return BoatArrived(boat);
  Log::Warning(this, "Boat sail pos was told that a boat had already arrived, but no boat could be found");
  Log::Info(this, "Delaying boat acquisition...");
  _delayBoatRefUpdate = Skein::Create<&BoatSailPosition::DelayBoatRefUpdate>(this, {.startNow = true});
}

Routine::Steps BoatSailPosition::DelayBoatRefUpdate() {
  Ref<Boat> boat;
  while (!(boat = Scenes::FindComponent<Boat>())) co_yield Wait::For().RealSeconds(kBoatSearchSeconds);
  BoatArrived(boat);
}
