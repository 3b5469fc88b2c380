/*
 * Decides what an archer does next and walks him through it. SelectState ranks the possible
 * states, and the routine below has a section for each, which moves him, waits, and in many cases
 * hands back to Stand or to a fresh choice. The Should methods answer for SelectState, but some of
 * them also write targets that a section reads afterwards, such as _targetCoin. Fighting runs
 * beside all this and shares _shootingTarget, _huntingTarget, _knight and _guardSlot with it.
 */
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "common/scene/tags.h"
#include "common/units/mover.h"
#include "enemies/portals/portal.h"
#include "powers/puzzles/hel_puzzle_pillar.h"
#include "powers/unlock_new_ruler_statue.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "soldiers/archer.h"
#include "soldiers/formation.h"
#include "soldiers/guard_slot.h"
#include "soldiers/knight.h"
#include "soldiers/npc_shield_user.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "units/wallet/wallet.h"
#include "world/challenge/challenge_data.h"

using Bearings::Realm;

namespace {

constexpr float kAtWallRange = 0.1f;
constexpr FloatRange kSetOffDelay{0.2f, 1.5f};
constexpr float kWallRecheckSeconds = 3.f;
constexpr FloatRange kWallPause{2.f, 8.f};
constexpr FloatRange kHuntPause{4.f, 10.f};
constexpr float kCoinClaimSeconds = 10.f;
constexpr float kHurriedShieldRange = 12.f;  // When he is due at the wall.
constexpr float kSwitchWeaponsTimeout = 6.f;
constexpr float kCageShootingRange = 3.f;
constexpr float kPillarRange = 0.5f;
constexpr float kFleeSeconds = 2.f;
constexpr float kHoldSeconds = 4.5f;

}  // namespace

// Has no fields of its own: locals end with their section, so whatever must outlast a state is
// kept on the archer, reached through self.
struct Archer::Behaviour : Routine::StateObject<Archer> {
  static void Declare(Routine::Declaration<Behaviour> routine) {
    // SetUp is bound to no State, so SelectState can't lead back to it. A new State needs a
    // section here as well as a place in SelectState's ranking.
    routine.Logged()
        .Section<&Behaviour::SetUp>()
        .Section<&Behaviour::Stand>(State::Stand)
        .Section<&Behaviour::PlayerControl>(State::PlayerControl)
        .Section<&Behaviour::InFormation>(State::InFormation)
        .Section<&Behaviour::FollowKnight>(State::FollowKnight)
        .Section<&Behaviour::GoToTower>(State::GoToTower)
        .Section<&Behaviour::SwitchWeapons>(State::SwitchWeapons)
        .Section<&Behaviour::GrabShield>(State::GrabShield)
        .Section<&Behaviour::GoToWall>(State::GoToWall)
        .Section<&Behaviour::FreeRuler>(State::FreeRuler)
        .Section<&Behaviour::GoToOfferingPillar>(State::GoToOfferingPillar)
        .Section<&Behaviour::Hunt>(State::Hunt)
        .Section<&Behaviour::GrabCoin>(State::GrabCoin)
        .Section<&Behaviour::Flee>(State::Flee)
        .Section<&Behaviour::Held>(State::Held)
        .Section<&Behaviour::Grabbed>(State::Grabbed)
        .Section<&Behaviour::Inert>(State::Inert);
  }

  Mover& mover() const { return *self->_mover; }
  void SetIdleness(float idleness) const { self->_animator->SetFloat(kIdleness, idleness); }

  // He is enabled before he has been placed or loaded, so the first choice waits for an update.
  Routine::Steps SetUp() {
    Routine::SelectWith([this] { return self->SelectState(); });
    co_yield Wait::ForUpdate;
    co_yield Routine::Goto(self->SelectState());
  }

  Routine::Steps Stand() {
    SetIdleness(1.f);
    // Standing never ends by itself. He leaves it when the selector registered in SetUp picks
    // another state.
    co_yield Wait::Forever;
  }

  // Lasts one update at a time and re-enters itself while a player drives him. OnStateChange
  // ignores that, since previous and next are then equal. The steering comes in through
  // UpdateActionState.
  Routine::Steps PlayerControl() {
    co_yield Wait::ForUpdate;
    co_yield Routine::Goto(self->ShouldPlayerControl() ? State::PlayerControl : State::Stand);
  }

  Routine::Steps InFormation() {
    Log::Info(self, "[CAVE] Archer attached to formation");
    SetIdleness(0.f);
    // The member is read again after each wait, because he may have been taken out of the
    // formation in the meantime.
    while (self->_currentFormation) {
      self->_currentFormation->GuideToSlot(self, mover(), self->runSpeed);
      co_yield Wait::ForUpdate;
    }
  }

  Routine::Steps FollowKnight() {
    SetIdleness(1.f);
    // Covers a knight who is gone by the time the section runs. He then runs for home whether or
    // not an enemy is near, as ShouldFlee isn't asked.
    if (!self->_knight) {
      self->ConvertToHunter();
      co_yield Routine::Goto(State::Flee);
    }
    self->ConvertToSoldier();
    // Set only once, as the goal is the knight's object and not the x where he happens to stand
    // now.
    mover().SetGoal(self->_knight->object(), self->runSpeed, -self->knightFollowDistance, Mover::OffsetMode::Formation);
    co_yield Wait::Forever;
  }

  Routine::Steps GoToTower() {
    SetIdleness(1.f);
    // Keeps the slot he set out for, so that the tests below notice when _guardSlot has changed on
    // the way.
    const Ref<GuardSlot> slot = self->_guardSlot;
    if (!slot->activeInHierarchy()) {
      self->ExitGuardSlot();
    } else if (!self->_inGuardSlot) {
      Log::Info(self, "Going to Tower: {0} @ {1}", slot->name(), slot->x());
      co_yield mover().SetGoal(slot->object(), self->runSpeed);
      // The walk takes time, and by its end the slot may be destroyed, disabled or no longer his.
      // He enters only if none of that has happened.
      if (slot && slot == self->_guardSlot && slot->enabled()) self->EnterGuardSlot(slot);
    }
    // Holds him in this section for as long as the assignment stays the same, also when he was in
    // the slot already and had no need to walk.
    co_yield [&] { return self->_guardSlot != slot; };
    co_yield Routine::Goto(State::Stand);
  }

  Routine::Steps SwitchWeapons() {
    mover().Stop();
    // Ends as soon as the switch is done, or after 6 seconds at the latest.
    co_yield Wait::For().Seconds(kSwitchWeaponsTimeout) | [this] { return !self->ShouldSwitchWeapons(); };
    if (self->ShouldSwitchWeapons()) {
      // Forces the mode after a timeout. While ShouldSwitchWeapons holds, SelectState would choose
      // this same state again, ahead of fleeing or following his knight.
      self->_attackMode = self->_desiredAttackMode;
      Log::Error(self, "{0} took too long when switching weapons, forcing weapons switch behaviour exit", self->name());
    }
    co_yield Routine::Goto(self->SelectState());
  }

  Routine::Steps GrabShield() {
    if (const Ref<Droppable> shield = self->_shieldSearch.target()) {
      // The walk is also broken off when the search loses its target, so he doesn't run on to a
      // shield that is no longer to be had.
      co_yield mover().SetGoal(shield->x(), self->runSpeed) | [this] { return !self->_shieldSearch.HasTarget(); };
    }
    co_yield Routine::Goto(State::Stand);
  }

  Routine::Steps GoToWall() {
    SetIdleness(1.f);
    mover().Stop();
    // A random delay, so archers called to the wall at the same moment don't all set off together.
    co_yield Wait::For().Seconds(kSetOffDelay.Random());
    // The target position is fetched anew every 3 seconds, so he follows it if it shifts. Arrival
    // is noticed only at such a check: if he gets there after 4 seconds, the loop ends at 6, and
    // the pause of 2 to 8 seconds starts then.
    while (self->ShouldGoToWall()) {
      mover().SetGoalNoSkein(self->GetWallTargetPos(), self->runSpeed);
      co_yield Wait::For().Seconds(kWallRecheckSeconds);
    }
    co_yield Wait::For().Seconds(kWallPause.Random());
    co_yield Routine::Goto(State::Stand);
  }

  // Stops short of a fixed x. With a goal of 20 and a range of 3, an archer coming from 10 halts
  // at the first check that finds him at 17 or beyond. There is no timeout, so the wait ends only
  // when he is in range.
  Routine::Steps RunUpTo(float goal, float range) {
    mover().SetGoalNoSkein(goal, self->runSpeed);
    co_yield [&] { return std::abs(self->x() - goal) <= range; };
    mover().Stop();
  }

  Routine::Steps FreeRuler() {
    const Ref<SceneObject> cage = self->newRulerStatue->object();
    co_yield RunUpTo(cage->x(), kCageShootingRange);
    // Must come before StartVolley, as Shoot reads _shootingTarget and ends without a shot if
    // nothing is standing there.
    self->_shootingTarget = cage;
    self->StartVolley();
    co_yield Routine::Goto(State::Stand);
  }

  Routine::Steps GoToOfferingPillar() {
    const Ref<HelPuzzlePillar> pillar = self->helPuzzlePillar;
    co_yield RunUpTo(pillar->x(), kPillarRange);
    // The pillar is told while he is still an archer. GiveUpBow demotes him only at the end of the
    // frame, and Inert gives him nothing to do until then.
    pillar->ItemAcquired();
    self->StartTask(self->GiveUpBow());
    co_yield Routine::Goto(State::Inert);
  }

  // He only gets within range here; the shots come from UpdateCombat.
  Routine::Steps Hunt() {
    const Side side = self->_guardSide;
    const bool isPursuing = self->isPreyWorthPursuing();
    // Prey is approached at a run, but its x is taken just once and not tracked. Without worthy
    // prey he strolls to a random spot beyond the border: a right border at 50 and a roll of 6
    // give 56. KeepFromPortals has the last word on either goal.
    const float goal = isPursuing ? self->_huntingTarget->x()
                                  : Realm().GetBorderSide(side) + self->borderHuntRange.Random() * Sign(side);
    co_yield mover().SetGoal(Bearings::KeepFromPortals(goal, self->_avoidPortalRange),
                             isPursuing ? self->runSpeed : self->walkSpeed);
    // These 4 to 10 seconds leave time for shooting. Only afterwards does he look for a coin that
    // the prey may have dropped.
    co_yield Wait::For().Seconds(kHuntPause.Random());
    co_yield Routine::Goto(self->ShouldGrabCoin() ? State::GrabCoin : State::Stand);
  }

  Routine::Steps GrabCoin() {
    const Ref<Coin> coin = self->_targetCoin;
    // The coin may be destroyed, taken by someone else or switched off while he runs, and each of
    // these has to end the walk.
    const auto isGone = [&] { return !coin || coin->pickedUp() || !coin->activeInHierarchy(); };
    co_yield mover().SetGoal(coin->object(), self->runSpeed) | isGone;
    co_yield Routine::Goto(State::Stand);
  }

  Routine::Steps Flee() {
    mover().SetGoalNoSkein(static_cast<float>(Bearings::TowardsCampfire(self->x())), self->runSpeed);
    // A short dash, not a run all the way home. If the enemy is still close after 2 seconds,
    // SelectState can pick Flee again.
    co_yield Wait::For().Seconds(kFleeSeconds);
    co_yield Routine::Goto(State::Stand);
  }

  Routine::Steps Held() {
    mover().Stop();
    co_yield Wait::For().Seconds(kHoldSeconds);
    co_yield Routine::Goto(State::Stand);
  }

  Routine::Steps Grabbed() {
    co_yield Wait::Until().False(self->_character->iGrabbed());
    co_yield Routine::Goto(State::Flee);
  }

  Routine::Steps Inert() { co_return; }
};

ISkein<> Archer::CreateBehaviour() {
  const ISkein<> routine = Skein::Create<Behaviour>(this);
  // OnStateChange tidies up after the state he leaves, so it has to hear of the routine's changes
  // of state.
  routine->onGoto.Subscribe(this, &Archer::OnStateChange);
  return routine;
}

// The first match wins, so the order is the ranking. An archer with both a knight and a guard slot
// follows the knight, and a shield is fetched before wall duty. Some tests scan or poll, so moving
// a line also changes how often those run.
Archer::State Archer::SelectState() {
  if (_character->inert) return State::Inert;
  if (_character->grabbed()) return State::Grabbed;
  // Held is never chosen here, only kept once something else has put him in it. Without a knight
  // it lapses and the ranking goes on below.
  if (_knight && state() == State::Held) return State::Held;
  if (ShouldSwitchWeapons()) return State::SwitchWeapons;
  if (ShouldPlayerControl()) return State::PlayerControl;
  if (_currentFormation) return State::InFormation;
  if (newRulerStatue && newRulerStatue->status() == UnlockNewRulerStatue::Status::WaitingForArcher) {
    return State::FreeRuler;
  }
  if (helPuzzlePillar && helPuzzlePillar->state() == HelPuzzlePillar::State::WaitingForUnitItem) {
    return State::GoToOfferingPillar;
  }
  if (ShouldFlee()) return State::Flee;
  // Keeps a coin run going once Hunt has started it. It stands below ShouldFlee, so danger still
  // interrupts the run.
  if (state() == State::GrabCoin) return State::GrabCoin;
  if (_knight) return State::FollowKnight;
  if (_guardSlot) return State::GoToTower;
  if (ShouldGrabShield()) return State::GrabShield;
  if (ShouldGoToWall()) return State::GoToWall;
  return ShouldHunt() ? State::Hunt : State::Stand;
}

void Archer::OnStateChange(int previous, int next) {
  if (previous == next) return;
  if (State(previous) == State::InFormation) _mover->SetFacingMode(Mover::FacingMode::Ahead);
  // The next hunt starts without old prey; UpdateCombat supplies a new one when it spots wildlife.
  if (State(previous) == State::Hunt) _huntingTarget = nullptr;
}

// Only a free archer with a side, outside the walls and not in melee mode, ever flees. With walls
// at -30 and 30 he may flee at 30 but not at 29. The scanner is asked last, when everything else
// allows flight.
bool Archer::ShouldFlee() {
  const bool standsFirm = _guardSlot || _knight || _currentFormation || _attackMode == AttackMode::Melee;
  // On the wall's own x he is already out in the open.
  const bool isWithinWalls = x() > Bearings::WallX(Side::Left) && x() < Bearings::WallX(Side::Right);
  if (standsFirm || _guardSide == Side{} || isWithinWalls) return false;
  const Ref<SceneObject> enemy = _enemyScanner.GetClosest();
  return enemy && Bearings::Distance(*this, *enemy) < fleeRange;
}

bool Archer::ShouldGoToWall() const {
  if (_guardSide == Side{} || _guardSlot || _knight) return false;
  // The tolerance keeps him from setting off for a trifle: with a target of 40 he stays put at
  // 40.05 but goes from 40.2.
  return Bearings::IsWallDutyDue(x(), _guardSide, runSpeed, returnToWallTime) &&
         std::abs(x() - GetWallTargetPos()) > kAtWallRange;
}

bool Archer::ShouldHunt() const {
  return Realm().isSafe() && !Realm().HasOverrideGuardPosition() && !_knight && !_guardSlot && hasBowReady() &&
         !ChallengeData::CurrentHasOption(OptionalBehaviours::ArchersDoNotHunt);
}

// Drops prey that has been switched off, which is why this isn't const. The bounds are exclusive:
// with the right forest at 60 and a maxPursueDistance of 10, prey at 69 is followed and prey at 70
// is not.
bool Archer::isPreyWorthPursuing() {
  if (_huntingTarget && !_huntingTarget->activeInHierarchy()) _huntingTarget = nullptr;
  if (!_huntingTarget) return false;
  const Ref<Damageable> health = _huntingTarget->GetComponent<Damageable>();
  const Sided<float>& forest = Realm().closestForest;
  const float preyX = _huntingTarget->x();
  return health && !health->isDead && preyX > forest.left - maxPursueDistance &&
         preyX < forest.right + maxPursueDistance;
}

bool Archer::ShouldGrabCoin() {
  if (walletInUse()->IsFull()) return false;
  // The claim comes last because it is more than a test: it reserves the coin for 10 seconds,
  // which must not happen to one that the other conditions rule out.
  const auto claimAsSpoils = [this](Coin& coin) {
    return coin.droppedBy == DropType::Wildlife &&
           !Portal::IsOpenPortalWithinDistance(coin.position(), _avoidPortalRange) &&
           coin.TryFriendlyClaim(object(), kCoinClaimSeconds);
  };
  for (const Ref<SceneObject>& found : _coinScanner.GetAll()) {
    // Overwritten for each coin looked at, so _targetCoin means something only after a result of
    // true. Under a player's control the first coin found will do, without a claim.
    _targetCoin = found->GetComponent<Coin>();
    if (_targetCoin && (isControlled() || claimAsSpoils(*_targetCoin))) return true;
  }
  return false;
}

bool Archer::ShouldGrabShield() {
  static const std::array<std::string, 1> shields{Tags::NpcShield};
  return _shieldUser && _shieldUser->CanPickupShield() && _shieldSearch.Poll(object(), shieldScanInterval, [this] {
    // SelectState asks for a shield before the wall, so a different range applies when wall duty
    // is due, to limit the detour.
    return ToolSearch::Wish{shields, ShouldGoToWall() ? kHurriedShieldRange : shieldSpotRange, _enemyScanner.range};
  });
}

// Not at once, because his routine is still running.
Task Archer::GiveUpBow() {
  co_yield Task::EndOfFrame();
  _character->Demote();
}
