/*
 * Decides what a dog does and plays it out, one coroutine section per state. SelectState ranks the
 * states from the dog's flags, its monarch and the threat distances in _greed and _portals; the
 * routine gets it as its selector, and sections also call it or jump on by themselves. The target
 * helpers turn the same distances into positions and directions without changing them.
 * OnStateChange hangs on the routine's jumps and carries speed, barking side and pick-up handling
 * from one state to the next.
 */
#include "buildings/ship/boat.h"
#include "buildings/ship/boat_sail_position.h"
#include "citizens/habits/bearings.h"
#include "citizens/pets/dog.h"
#include "common/units/mover.h"
#include "common/units/ranges.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "units/droppables/droppable.h"

using Bearings::Realm;

namespace {

constexpr float kSitDistance = 2.f;  // In front of the monarch.
constexpr FloatRange kSitSeconds{2.f, 5.f};
// Keeps a dog that halts a touch outside its goal from following for ever: with a follow distance
// of 2, anything up to 2.1 counts as caught up.
constexpr float kFollowSlack = 1.05f;
constexpr FloatRange kQuaysideOffset{-4.f, 0.f};
constexpr FloatRange kQuaysidePause{0.5f, 1.f};

Wait RandomPause(Vector2 seconds) { return Wait::For().Seconds(Random::Range(seconds.x, seconds.y)); }

}  // namespace

struct Dog::Behaviour : Routine::StateObject<Dog> {
  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Logged()
        .Section<&Behaviour::SetUp>()
        .Section<&Behaviour::Follow>(State::Follow)
        .Section<&Behaviour::StartIdle>(State::StartIdle)
        .Section<&Behaviour::Idle>(State::Idle)
        .Section<&Behaviour::Bark>(State::Bark)
        .Section<&Behaviour::Howl>(State::Howl)
        .Section<&Behaviour::PickedUp>(State::PickedUp)
        .Section<&Behaviour::JumpOnBoat>(State::JumpOnBoat);
  }

  Routine::Steps SetUp() {
    Routine::SelectWith([this] { return self->SelectState(); });
    co_yield Wait::ForUpdate;
    co_yield Routine::Goto(self->SelectState());
  }

  Routine::Steps WalkTo(float goal) {
    co_yield self->_mover->SetGoal(goal, self->moveSpeed);
    self->_mover->Stop();
  }

  Routine::Steps Follow() {
    // The goal is the monarch's object, not a fixed position. ShouldFollow refuses without a
    // monarch, so _targPlayer is set when this section is chosen.
    co_yield self->_mover->SetGoal(self->_targPlayer->object(), self->moveSpeed, self->followDistForTargPlayer);
    co_yield Routine::Goto(self->SelectState());
  }

  Routine::Steps StartIdle() {
    // The local copy outlasts a change of _targPlayer during the walk, and is tested again
    // afterwards because the monarch may be gone by then. For one at 10 with scale 1 the dog sits
    // at 12 and turns left to face him.
    const Ref<Player> monarch = self->_targPlayer;
    self->_animator.SetBool(kGuarding, false);
    co_yield WalkTo(monarch->x() + kSitDistance * monarch->localScale().x);
    if (monarch) self->_mover->SetDirection(Opposite(SideOf(monarch->localScale().x)));
    co_yield Wait::For().Seconds(kSitSeconds.Random());
    co_yield Routine::Goto(State::Idle);
  }

  Routine::Steps Idle() {
    co_yield WalkTo(self->GetRandomTargetPos());
    co_yield RandomPause(self->idleMoveFrequency);
    co_yield Routine::Goto(State::Idle);
  }

  // It only takes up its stand here; the barks come from KeepGuard.
  Routine::Steps Bark() {
    const BarkTarget target = self->GetBarkTargetInfo();
    self->barkingDirection = target.direction;
    const Side side = SideOf(static_cast<float>(target.direction));
    // With the default distances, a threat 4 away gives 0, one 6 away 0.5 and one 8 away 1, so the
    // gap grows from 0.5 through 1 to 1.5. A threat to the monarch himself skips this and keeps
    // the dog closest.
    const float remoteness =
        target.isProtecting ? 0.f
                            : Mathf::InverseLerp(self->greedDangerArea, 2.f * self->greedDangerArea, target.distance);
    const float gap = Mathf::Lerp(self->greedProtectPlayerDist, self->greedBarkPositionDistance, remoteness);

    co_yield WalkTo(self->_targPlayer ? self->_targPlayer->x() + gap * Sign(side) : self->x());
    self->_mover->SetDirection(side);
    self->_animator.SetBool(kGuarding, true);
    co_yield RandomPause(self->greedBarkForTime);
    // Starting over picks a fresh target. Since the state stays the same, OnStateChange leaves
    // barkingDirection alone, and the taking of turns relies on that.
    co_yield Routine::Goto(State::Bark);
  }

  Routine::Steps Howl() {
    self->_mover->Stop();
    self->_mover->SetDirection(self->attackDirection);
    // The section never ends by itself; the dog leaves it when the selector picks another state,
    // as once isHowling is cleared.
    co_yield Wait::Forever;
  }

  Routine::Steps PickedUp() { co_yield Wait::Forever; }

  // It mills about the quay until the last moment, behind the boat as it casts off but never out past the pier.
  Routine::Steps JumpOnBoat() {
    const float jumpTime = Time::time() + self->boatJumpDelay;
    const auto isTimeUp = [jumpTime] { return Time::time() >= jumpTime; };
    while (!isTimeUp()) {
      const Wait arrival = self->_mover->SetGoal(self->QuaysideSpot(kQuaysideOffset.Random()), self->moveSpeed);
      // Whichever comes first ends the wait, so a long walk cannot hold up the jump. The pause
      // below is not cut short, so the jump may come up to a second after jumpTime.
      co_yield arrival | isTimeUp;
      self->_mover->Stop();
      co_yield Wait::For().Seconds(kQuaysidePause.Random());
    }
    self->JumpAboard();
  }
};

ISkein<> Dog::CreateBehaviour() {
  const ISkein<> routine = Skein::Create<Behaviour>(this);
  routine->onGoto.Subscribe(this, &Dog::OnStateChange);
  return routine;
}

// Needs _boat to be set. With the campfire at 0, the pier at 40 and a boat at 43 with scale 1, an
// offset of -2 gives 41, which is pulled back to 40.
float Dog::QuaysideSpot(float offset) const {
  const float spot = _boat->x() + offset * _boat->localScale().x;
  const Ref<BoatSailPosition> pier = _boat->sailPosition;
  if (!pier) return spot;
  return Realm().campfirePosition < pier->x() ? std::min(spot, pier->x()) : std::max(spot, pier->x());
}

// The order is the priority: being carried beats boarding, boarding beats howling, and following
// beats standing guard.
Dog::State Dog::SelectState() const {
  if (_droppable->pickedUp()) return State::PickedUp;
  if (_boat) return State::JumpOnBoat;
  if (isHowling) return State::Howl;
  if (ShouldFollow()) return State::Follow;
  if (isOnGuard()) return State::Bark;
  // StartIdle reads the monarch, so a dog without one goes straight to Idle. A dog in StartIdle
  // gets StartIdle again here; only that section's own jump moves it on to Idle.
  return state() != State::Idle && _targPlayer ? State::StartIdle : State::Idle;
}

void Dog::OnStateChange(int previous, int next) {
  _mover->SetFacingMode(Mover::FacingMode::Ahead);
  if (previous == next) return;
  // The new state sets out at the pace the dog already has, whichever way it was heading.
  moveSpeed = std::abs(_mover->Speed());
  if (State(previous) == State::PickedUp) HandleOnPickedUpChanged(false);
  if (State(previous) == State::Bark) barkingDirection = 0;
  if (State(next) == State::PickedUp) HandleOnPickedUpChanged(true);
}

bool Dog::ShouldFollow() const {
  if (!_targPlayer || _targPlayer->IsAttacking()) return false;
  const Player& monarch = *_targPlayer;
  const float distance = Bearings::Distance(*this, monarch);
  const bool isGallopingOff = monarch.isRunning() && SideOf(x() - monarch.x()) != SideOf(monarch.localScale().x);
  const bool isRidingNearEnemies = monarch.isMoving() && (IsGreedInRange(Side::Left) || IsGreedInRange(Side::Right));
  // Following starts beyond startFollowingDist but lasts until the monarch halts and the dog is
  // close, so it does not flicker at the 6 unit edge.
  const bool isStillCatchingUp =
      state() == State::Follow && (monarch.isMoving() || distance > followDistForTargPlayer * kFollowSlack);
  return distance > startFollowingDist || isGallopingOff || isRidingNearEnemies || isStillCatchingUp;
}

Dog::BarkTarget Dog::GetBarkTargetInfo() const {
  const auto towards = [](Side side, float distance, bool isProtecting = false) {
    return BarkTarget{static_cast<int>(side), distance, isProtecting};
  };
  const auto threatensMonarch = [this](Side side) { return _greed.toPlayer[side] < greedDangerArea; };

  // Threatened from both sides, the dog takes the side with the nearest threat to either of them;
  // a tie goes to the right.
  if (threatensMonarch(Side::Left) && threatensMonarch(Side::Right)) {
    const Side side = _greed.Nearest(Side::Left) < _greed.Nearest(Side::Right) ? Side::Left : Side::Right;
    return towards(side, _greed.Nearest(side), true);
  }
  for (const Side side : BothSides) {
    if (threatensMonarch(side)) return towards(side, _greed.toPlayer[side], true);
  }
  // Between two waves it takes them in turn.
  const bool isRightsTurn = IsGreedInRange(Side::Right) && (barkingDirection < 0 || !IsGreedInRange(Side::Left));
  // With waves on both sides, a barkingDirection of 0 or 1 gives left and -1 gives right, so a new
  // watch begins on the left.
  if (isRightsTurn) return towards(Side::Right, _greed.toDog.right);
  if (IsGreedInRange(Side::Left)) return towards(Side::Left, _greed.toDog.left);
  for (const Side side : BothSides) {
    if (IsPortalInRange(side)) return towards(side, _portals.Nearest(side));
  }
  return {};
}

float Dog::GetRandomTargetPos() const {
  FloatRange ground{x() - idleWanderDist, x() + idleWanderDist};
  const auto narrowTo = [&](float min, float max) { ground = {std::max(ground.min, min), std::min(ground.max, max)}; };
  if (_targPlayer) {
    const float monarchX = _targPlayer->x();
    // The stroll must suit both: a dog at 10 and a monarch at 13 leave 8 to 15 with a reach of 5.
    narrowTo(monarchX - idleWanderDist, monarchX + idleWanderDist);
    if (!Realm().isSafe() && !Bearings::IsBeyondWalls(monarchX)) {
      narrowTo(Bearings::WallX(Side::Left), Bearings::WallX(Side::Right));
    }
  }
  return ground.Random();
}
