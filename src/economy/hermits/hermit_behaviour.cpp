/*
 * Drives a hermit's states: strolling, halting once for a monarch, hopping at a building site,
 * riding and boarding the boat. BuildStateMachine ties the routines to the Should tests, and being
 * picked up leads to Riding from whichever other state he is in. The droppable, the saved campaign
 * position and the boat's list of incoming hermits decide; the mover and rigidbody carry it out.
 * ShouldDismount is more than a test, since it can reparent him or make the monarch drop him.
 */
#include "buildings/ship/boat.h"
#include "buildings/ship/boat_sail_position.h"
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "economy/hermits/hermit.h"
#include "economy/shops/shop_planner.h"
#include "engine/animation/animator.h"
#include "engine/fields/reflect.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "units/droppables/droppable.h"
#include "world/world.h"

namespace {

constexpr float HaltSeconds = 2.f;
constexpr FloatRange IdlePause{4.f, 7.f};
constexpr int BuildHops = 12;
constexpr float BuildHopInterval = 0.5f;
constexpr float BorderMargin = 2.f;
constexpr float BoatApproach = 10.f;
constexpr float BoatWalkFactor = 3.f;

const int APBuild = Animator::StringToHash("Build");
const int APSpeed = Animator::StringToHash("Speed");

// Indexed by HermitType, so the order must stay Horse to Knight; Building skips Total, whose index
// 5 lies past the end.
constexpr std::array<Stat, 5> UsedStats{Stat::HermitHorseUsed, Stat::HermitHornUsed, Stat::HermitBallistaUsed,
                                        Stat::HermitBakerUsed, Stat::HermitKnightUsed};

Dominion& Realm() { return *Managers::Inst()->dominion; }

}  // namespace

void Hermit::BuildStateMachine() {
  _fsm = StateMachine(State::IdlingInArea, this);
  _fsm.AddState(State::IdlingInArea, &Hermit::IdleInArea, State::IdlingInArea);
  _fsm.AddState(State::Halt, &Hermit::Halt, State::IdlingInArea);
  _fsm.AddState(State::Building, &Hermit::Building, State::IdlingInArea);
  _fsm.AddState(State::Riding, &Hermit::Ride);
  _fsm.AddState(State::GoToBoat, &Hermit::GetOnBoat);

  _fsm.AddTransition(State::IdlingInArea, &Hermit::ShouldGetOnBoat, State::GoToBoat, true);
  _fsm.AddTransition(State::IdlingInArea, &Hermit::ShouldHalt, State::Halt, true);
  _fsm.AddTransition(StateMachine::AnyState, &Hermit::ShouldRide, State::Riding, false);
  _fsm.AddTransition(State::Riding, &Hermit::ShouldDismount, State::IdlingInArea, false);
}

// Excluding Riding keeps the AnyState transition from firing again while he is carried.
bool Hermit::ShouldRide() const { return _droppable->pickedUp() && currentState() != State::Riding; }

// One run is a walk to a random point of the area and a pause of 4 to 7 seconds.
StateMachine::Steps Hermit::IdleInArea() {
  const FloatRange area = Managers::Inst()->shopPlanner->GetIdlingArea(_mover);
  _mover->SetGoalNoSkein(Random::Range(area.min, area.max), walkSpeed);
  while (_mover->movingToGoal()) co_yield StateMachine::NextFrame();
  float wait = IdlePause.Random();
  while (wait > 0.f) {
    co_yield StateMachine::NextFrame();
    wait -= Time::deltaTime();
  }
}

StateMachine::Steps Hermit::Halt() {
  ShowRiding(false);
  if (_hasHaltedForPlayer) co_return;
  // Set before the wait, so that ShouldHalt turns false and staying selected cannot stop him
  // again.
  _hasHaltedForPlayer = true;
  _mover->Stop();
  if (IsSelected()) co_yield StateMachine::WaitForSeconds(HaltSeconds);
}

StateMachine::Steps Hermit::Building() {
  if (const auto index = static_cast<size_t>(hermitType); index < UsedStats.size())
    Managers::Inst()->stats->Increment(UsedStats[index]);
  ShowRiding(false);
  _animSync->SetAndSendAnimationTrigger(_animator, APBuild);
  // Twelve hops, each after half a second, keep him here for about 6 seconds.
  for (int hop = 0; hop < BuildHops; ++hop) {
    co_yield StateMachine::WaitForSeconds(BuildHopInterval);
    _rigidbody->AddImpulse({Random::Range(-1.f, 1.f), 2.f});
  }
}

void Hermit::Ride() {
  _animator->SetFloat(APSpeed, 0.f);
  ShowRiding(true);
  _mover->Stop();
}

bool Hermit::ShouldDismount() {
  if (!_droppable->pickedUp()) return true;
  // Tested before realm, cooldown and daylight, so he cannot dismount from an enemy who has
  // claimed him.
  if (_droppable->enemyClaimer) return false;
  const Dominion& realm = Realm();
  // With borders at -30 and 40 he counts as inside between -32 and 42.
  const bool inside =
      x() > realm.GetBorderSide(Side::Left) - BorderMargin && x() < realm.GetBorderSide(Side::Right) + BorderMargin;
  // Recorded ahead of the cooldown test, so that even a brief visit to the realm counts.
  _hasBeenInsideDominion |= inside;
  if (_dismountTimer < dismountCooldown) return false;
  if (inside) {
    _dismountTimer = 0.f;
    return false;
  }
  if (realm.isDaytime || !_hasBeenInsideDominion) return false;
  if (!_playerPassengerTo) {
    object()->SetParent(Managers::Inst()->world->gameLayer);
    return true;
  }
  const float facing = Mathf::Sign(_playerPassengerTo->localScale().x);
  // He gets off only while the monarch's facing matches the border side for his position; facing
  // the other way keeps him aboard.
  if (facing == float(Sign(realm.GetBorderSideForPosition(x())))) {
    _playerPassengerTo->DumpPassenger(false);
    return true;
  }
  return false;
}

bool Hermit::ShouldGetOnBoat() const {
  const HermitPosition position = CampaignSaveData::current()->GetHermitStatus(hermitType).position;
  const Ref<Boat> boat = Realm().boat;
  if (!boat) return false;
  const Ref<BoatSailPosition> sail = boat->sailPosition;
  if (sail && sail->hasCalledFollowers && position == HermitPosition::Roaming) return true;
  // Being on the incoming list is enough to board, even when the saved position or the boat's call
  // disagrees; the mismatch is logged.
  if ((std::ranges::find(boat->incomingHermits, Ref(this)) != boat->incomingHermits.end())) {
    Log::Error(
        "Hermit ShouldGetOnBoat forced TRUE while HermitPosition: {0} | BoatSailPosition: {1} | "
        "HasCalledFollowers: {2}",
        position, sail ? sail->name() : std::string("null"), sail && sail->hasCalledFollowers);
    return true;
  }
  return false;
}

StateMachine::Steps Hermit::GetOnBoat() {
  ShowRiding(false);
  const Ref<Boat> boat = Realm().boat;
  if (!boat) co_return;
  const float goal = boat->sailPosition ? boat->sailPosition->x() : boat->x();
  if (std::abs(goal - x()) > BoatApproach) {
    // Shortens a long walk. From x 0 with the goal at 50, away is 10 to 11, so he is set down at
    // 39 to 40, still on the side he came from.
    const float away = (Random::Range(0.f, 1.f) + BoatApproach) * Mathf::Sign(goal - x());
    setPosition({goal - away, y(), z()});
  }
  _mover->SetGoalNoSkein(goal, BoatWalkFactor * walkSpeed);
  while (_mover->movingToGoal()) co_yield StateMachine::NextFrame();
  ClimbAboard();
  // Never ends by itself: he is held still until a transition such as ShouldRide takes him out.
  while (true) {
    _mover->Stop();
    co_yield StateMachine::NextFrame();
  }
}

void Hermit::ClimbAboard() {
  const Ref<Boat> boat = Realm().boat;
  std::erase(boat->incomingHermits, Ref(this));
  const Vector3 deck = Boat::GetRandomDeckPosition();
  // Parented first, because the tweens below move him in the local space of the boat's body.
  object()->SetParent(boat->body);
  Tween::LocalMoveX(object(), deck.x, 0.5f);
  Tween::LocalMoveY(object(), deck.y, 0.3f).SetEase(Ease::InBack);
  Tween::LocalMoveZ(object(), deck.z, 0.3f);
  _rigidbody->setKinematic(true);
  _rigidbody->setVelocity(Vector2(0.f));
  _mover->Stop();
}

void Hermit::StopAndRide() {
  ShowRiding(true);
  _mover->Stop();
}

ENUM_NAMES(Hermit::State, IdlingInArea, Halt, Building, Riding, GoToBoat);
