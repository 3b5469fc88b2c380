/*
 * Decides what a knight does next and walks him through it. BuildStateMachine pairs each state
 * with a coroutine and with the predicates that lead into it; the coroutine then steers the shared
 * mover and yields until its errand is done or a transition takes over. Some predicates also
 * choose: ShouldGrabCoin and ShouldGrabArmor settle the target that GrabCoin and GrabArmor later
 * run for, so calling them is more than asking. Boat, portal and pillar can vanish between two
 * yields, and so the coroutines test them again after waiting.
 */
#include "buildings/ship/boat.h"
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "economy/border/payable_border.h"
#include "enemies/portals/portal.h"
#include "platform/stats/stats.h"
#include "powers/puzzles/hel_puzzle_pillar.h"
#include "realm/dominion.h"
#include "soldiers/formation.h"
#include "soldiers/knight.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "units/wallet/wallet.h"

using Bearings::Realm;

namespace {

constexpr float kStandSeconds = 0.3f;
constexpr float kAtWallRange = 0.1f;
constexpr float kWallRecheckSeconds = 3.f;
// Where he assembles: this far beyond the banner, or beyond the border where there is none.
constexpr float kBannerOffset = 3.f, kBorderOffset = 4.f;
constexpr float kAssemblySeconds = 10.f;
constexpr float kLoneChargeDistance = 0.75f;
constexpr float kChargeRecheckSeconds = 2.f;
constexpr float kCoinClaimSeconds = 20.f;
constexpr float kArmorWallMargin = 3.f;
constexpr FloatRange kAheadOfPushedBoat{2.f, 4.f};
constexpr float kPushedBoatRecheckSeconds = 5.f;
constexpr float kGangwayRange = 0.5f;

// Squires and knights share the same places: with maxKnights at 4, three knights and one squire
// fill the boat. A null boat has no room, so callers may use the boat once this has returned true.
bool HasRoomForKnight(Ref<Boat> boat) { return boat && boat->numKnights + boat->numSquires < boat->maxKnights; }

bool IsTakingKnights(Ref<Boat> boat) {
  return HasRoomForKnight(boat) &&
         (boat->state == Boat::State::WaitingForPlayer || boat->state == Boat::State::WaitingForPassengers);
}

}  // namespace

void Knight::BuildStateMachine() {
  // GoToWall can follow itself, as each pass lasts only a few seconds. Without the test for a real
  // change of state, the retreat would be ended at every renewal.
  _fsm = StateMachine(State::Stand, this, false, [this](int from, int to) {
    if (State(from) == State::GoToWall && from != to) EndRetreat();
  });
  _fsm.AddState(State::Stand, &Knight::Stand, State::Stand);
  _fsm.AddState(State::GoToWall, &Knight::GoToWall, State::Stand);
  // Assemble names itself as its successor, so he keeps picking fresh ground until a transition
  // leads him away. The other states fall back to Stand.
  _fsm.AddState(State::Assemble, &Knight::Assemble, State::Assemble);
  _fsm.AddState(State::Charge, &Knight::Charge, State::Stand);
  _fsm.AddState(State::GrabCoin, &Knight::GrabCoin, State::Stand);
  _fsm.AddState(State::GrabArmor, &Knight::GrabArmor, State::Stand);
  _fsm.AddState(State::InFormation, &Knight::InFormation, State::Stand);
  _fsm.AddState(State::Embarking, &Knight::MoveToEmbark, State::Stand);
  _fsm.AddState(State::GoingToPillar, &Knight::MoveToPillar, State::Stand);

  _fsm.AddTransition(StateMachine::AnyState, &Knight::ShouldCharge, State::Charge);
  _fsm.AddTransition(StateMachine::AnyState, &Knight::ShouldGotoFormation, State::InFormation);
  for (const State from : {State::Stand, State::GoToWall, State::Assemble}) {
    _fsm.AddTransition(from, &Knight::ShouldEmbark, State::Embarking);
    _fsm.AddTransition(from, &Knight::ShouldGoToPillar, State::GoingToPillar);
  }
  // GoToWall has no such transitions, so neither a coin nor armour draws him off his way to the
  // wall.
  for (const State from : {State::Stand, State::Assemble}) {
    _fsm.AddTransition(from, &Knight::ShouldGrabCoin, State::GrabCoin);
    _fsm.AddTransition(from, &Knight::ShouldGrabArmor, State::GrabArmor);
  }
  // ShouldGotoFormation refuses while the armour search has a target. Otherwise the transition
  // from any state would pull him back into the ranks before he reached the armour.
  _fsm.AddTransition(State::InFormation, &Knight::ShouldGrabArmorCloseToBase, State::GrabArmor);
  // Cuts Assemble short, because a pass there holds a walk and a ten-second wait that could make
  // him late.
  _fsm.AddTransition(State::Assemble, &Knight::ShouldGoToWall, State::GoToWall);

  // These wait for the state to end.
  for (const State from : {State::Stand, State::GoToWall, State::InFormation}) {
    _fsm.AddTransition(from, &Knight::ShouldGoToWall, State::GoToWall, false);
  }
  for (const State from : {State::Stand, State::GoToWall}) {
    _fsm.AddTransition(from, &Knight::ShouldAssemble, State::Assemble, false);
  }
}

// Guard duty

StateMachine::Steps Knight::Stand() {
  Bearings::Face(*_mover, _enemyScanner.GetClosest());
  co_yield StateMachine::WaitForSeconds(kStandSeconds);
}

// Ranks line up inward from the guard position: with a wall at 40 on the right and 0.5 for each
// rank, the second knight stands at 39. The sign is that of the returned position's side, which
// need not be his own.
float Knight::GetTargetPos() const {
  const Dominion::GuardPosition wall = Realm().GetGuardPosition(side);
  return wall.x - _distanceFromWall * static_cast<float>(rank) * Sign(wall.side);
}

bool Knight::ShouldGoToWall() const {
  // The tolerance keeps a knight who is already at his post from setting off again over a tiny
  // offset.
  return std::abs(x() - GetTargetPos()) > kAtWallRange &&
         Bearings::IsWallDutyDue(x(), side, _runSpeed, returnToWallTime);
}

StateMachine::Steps Knight::GoToWall() {
  // Worked out afresh on each pass, so a retreat begins or ends as enemies come and go or as he
  // gets behind the wall.
  const bool isCaughtOutside = Util::OnSideOf(x(), side, Bearings::WallX(side)) && AreEnemiesNear();
  SetRetreating(isCaughtOutside);
  if (!isCaughtOutside) _animator.SetFloat(kIdleness, 1.f);
  _mover->SetGoalNoSkein(GetTargetPos(), isCaughtOutside ? _retreatSpeed : _runSpeed);
  co_yield StateMachine::WaitForSeconds(kWallRecheckSeconds);
  // At his post, or no longer due there, he turns to face outward.
  if (!ShouldGoToWall()) _mover->SetDirection(side);
}

bool Knight::ShouldAssemble() {
  return Realm().isDaytime && Realm().isSafe() && !Realm().HasOverrideGuardPosition() && !_enemyScanner.IsAny();
}

StateMachine::Steps Knight::Assemble() {
  _animator.SetFloat(kIdleness, 1.f);
  _mover->SetFacingMode(Mover::FacingMode::Ahead);
  const Ref<PayableBorder> banner = Realm().borderBanner[side];
  // With a right-hand banner at 50 he heads for 53, give or take 1; with no banner and the border
  // at 50, for 54, give or take 1.
  const float ground =
      banner ? banner->x() + kBannerOffset * Sign(side) : Realm().GetBorderSide(side) + kBorderOffset * Sign(side);
  _mover->SetGoalNoSkein(ground + Random::Range(-1.f, 1.f), _walkSpeed);
  while (_mover->movingToGoal()) co_yield StateMachine::NextFrame();
  co_yield StateMachine::WaitForSeconds(kAssemblySeconds);
}

// He only leads the way; it is his archers who bring the portal down.
StateMachine::Steps Knight::Charge() {
  _character->UpgradeTransitionFX();
  // Cleared on entry, as the transition from any state would otherwise go on asking for a charge.
  _shouldCharge = false;
  const Ref<Portal> portal = Realm().ClosestSpawnerOnSameSideOfCampfire(object());
  const auto isChargeable = [&] { return portal && portal->IsChargeable(); };
  // Dereferences the portal, so it may only be called after isChargeable has returned true.
  const auto hasFallen = [&] { return portal->GetComponent<Damageable>()->isDead; };

  if (isChargeable()) {
    const Side direction = SideOf(portal->x() - x());
    // Measured back from the portal on his side of it: coming from 60 towards a portal at 80 with
    // a distance of 3, he stops at 77. The value is drawn once, so the renewed goals don't make
    // him shuffle about.
    const float distance = _chargingWithoutArchers ? kLoneChargeDistance : _distanceFromPortal.Random();
    const float stop = portal->x() - distance * Sign(direction);
    while (isChargeable() && !hasFallen() && (!_archers.empty() || _chargingWithoutArchers)) {
      _mover->SetGoalNoSkein(stop, _runSpeed);
      co_yield StateMachine::WaitForSeconds(kChargeRecheckSeconds);
      _mover->SetDirection(direction);
    }
    // The loop also ends when his last archer is gone or the portal can't be charged any more;
    // neither counts as a victory.
    if (isChargeable() && hasFallen()) Managers::Inst()->stats->Increment(Stat::PortalsBeatenWithSquire);
  }
  DisbandAdditionalFollowers();
}

StateMachine::Steps Knight::InFormation() {
  Log::Info(this, "[CAVE] Knight in formation");
  _animator.SetFloat(kIdleness, 0.f);
  if (HasFormation() && _currentFormation->formationType == FormationType::ActiveShieldWall) {
    _animator.SetBool(kRetreat, true);
  }
  while (HasFormation()) {
    _currentFormation->GuideToSlot(this, *_mover, _runSpeed);
    co_yield StateMachine::NextFrame();
  }
  _currentFormation = nullptr;
  co_yield StateMachine::NextFrame();
}

// Coins and armour, both of which he takes by touch

bool Knight::ShouldGrabCoin() {
  if (!Realm().isSafe() || _character->wallet->IsFull() || Realm().HasOverrideGuardPosition()) return false;
  // The first coin that he can claim wins, and the claim is made here, before the state changes.
  // If none will do, the target is cleared so that no earlier coin lingers.
  for (const Ref<SceneObject>& found : _coinScanner.GetAll()) {
    _targetCoin = found->GetComponent<Coin>();
    const bool isUsable = _targetCoin && !_targetCoin->isGem && _targetCoin->CanBePickedUp(object());
    if (isUsable && _targetCoin->TryFriendlyClaim(object(), kCoinClaimSeconds)) return true;
  }
  _targetCoin = nullptr;
  return false;
}

bool Knight::ShouldGrabArmor() {
  static const std::array<std::string, 1> armor{Tags::Armor};
  return _needsArmor &&
         _armorSearch.Poll(object(), armorScanInterval, [this] { return ToolSearch::Wish{armor, armorScanDistance}; });
}

bool Knight::ShouldGrabArmorCloseToBase() {
  // Walls at -30 and 40 allow him from -33 to 43. A side without a wall ends at the campfire, so
  // with no walls at all the range is empty and he stays in formation.
  const auto limit = [](Side end) {
    const Ref<SceneObject> wall = Realm().outerWall[end];
    return wall ? wall->x() + kArmorWallMargin * Sign(end) : Realm().campfirePosition;
  };
  return x() > limit(Side::Left) && x() < limit(Side::Right) && ShouldGrabArmor();
}

// A coin that leaves the world ends the walk by itself, as the mover gives up on what is no longer there.
StateMachine::Steps Knight::GrabCoin() { co_yield RunFor(_targetCoin, false); }

StateMachine::Steps Knight::GrabArmor() {
  if (!_armorSearch.target()) co_return;
  _mover->SetFacingMode(Mover::FacingMode::Ahead);
  co_yield RunFor(_armorSearch.target(), true);
}

// Ends when the item is gone or the mover has given up or arrived. With leavingIsLosing an item
// that has merely become inactive counts as gone too. The pause of a second follows only a
// vanished or picked-up item, whoever took it.
StateMachine::Steps Knight::RunFor(Ref<Droppable> item, bool leavingIsLosing) {
  if (!item) co_return;
  const auto isGone = [&] { return !item || (leavingIsLosing && !item->activeInHierarchy()) || item->pickedUp(); };
  item->friendlyClaimer = object();
  _mover->SetGoal(item->object(), _runSpeed);
  while (!isGone() && _mover->movingToGoal()) co_yield StateMachine::NextFrame();
  _mover->Stop();
  if (isGone()) co_yield StateMachine::WaitForSeconds(1.f);
}

// Errands

bool Knight::ShouldEmbark() const {
  const Ref<Boat> boat = Realm().boat;
  return summonedToBoat && HasRoomForKnight(boat) && boat->HasSummonedPassengers && boat->state != Boat::State::Sailing;
}

StateMachine::Steps Knight::MoveToEmbark() {
  const Ref<Boat> boat = Realm().boat;
  if (!HasRoomForKnight(boat)) co_return;
  while (boat && boat->state == Boat::State::Pushing) {
    // The boat's horizontal scale gives both size and direction: at 20 with a scale of -1, he
    // walks to between 16 and 18. The goal is renewed because the boat keeps moving.
    _mover->SetGoalNoSkein(boat->x() + kAheadOfPushedBoat.Random() * boat->localScale().x, _runSpeed);
    co_yield StateMachine::WaitForSeconds(kPushedBoatRecheckSeconds);
  }
  if (!boat) co_return;

  _mover->SetGoalNoSkein(boat->x() + Random::Range(-kGangwayRange, kGangwayRange), _runSpeed);
  while (_mover->movingToGoal() && IsTakingKnights(boat)) co_yield StateMachine::NextFrame();
  // Asked again on arrival, since others may have filled the boat during his walk. If so, he goes
  // back to Stand.
  if (IsTakingKnights(boat)) Embark(boat);
}

StateMachine::Steps Knight::MoveToPillar() {
  // Both branches take him out of any formation before his archers are dismissed, so he sets out
  // alone.
  HasFormation() ? _currentFormation->UnregisterUnit(this) : OnLeaveFormation();
  DismissBand();
  while (!helPuzzlePillar) co_yield StateMachine::NextFrame();
  _mover->SetGoalNoSkein(helPuzzlePillar->x(), _runSpeed);
  while (helPuzzlePillar && _mover->movingToGoal()) co_yield StateMachine::NextFrame();
  if (!helPuzzlePillar) co_return;
  // The field is emptied before the pillar is told, so ShouldGoToPillar no longer holds when he is
  // demoted.
  std::exchange(helPuzzlePillar, nullptr)->ItemAcquired();
  _character->Demote();
}
