/*
 * Runs the ninja's decisions as a routine with a section for each state. SelectState chooses a
 * state from his hit points, the hour and the enemies in view. The sections move him and yield a
 * Goto to pass control on, and OnStateChange clears up after the state he leaves. A usual night
 * runs from the dojo to a hiding spot, then back and forth between chasing and fighting until no
 * enemy is left. The sections share targetEnemy, which SelectState refreshes whenever it runs.
 */
#include "citizens/habits/bearings.h"
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "common/units/ranges.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "soldiers/ninja.h"
#include "units/damageable.h"
#include "units/droppables/droppable_registrar.h"

using Bearings::Realm;

namespace {

constexpr float kChangingSeconds = 1.f;
constexpr FloatRange kSetOffDelay{0.5f, 1.5f};
constexpr FloatRange kGuardDepth{0.5f, 2.f};  // Inside the border.

}  // namespace

// The sections count on a yielded Goto not coming back. ChaseEnemies, for one, reads
// targetEnemy->x() right after the yield that leaves when there is no target.
struct Ninja::Behaviour : Routine::StateObject<Ninja> {
  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Logged()
        .Section<&Behaviour::SetUp>()
        .Section<&Behaviour::ReturningToDojo>(State::ReturningToDojo)
        .Section<&Behaviour::InDojo>(State::InDojo)
        .Section<&Behaviour::PositioningForAmbush>(State::PositioningForAmbush)
        .Section<&Behaviour::HidingForAmbush>(State::HidingForAmbush)
        .Section<&Behaviour::Smokebomb>(State::Smokebomb)
        .Section<&Behaviour::Ambush>(State::Ambush)
        .Section<&Behaviour::Fighting>(State::Fighting)
        .Section<&Behaviour::ChaseEnemies>(State::ChaseEnemies)
        .Section<&Behaviour::GuardDominion>(State::GuardDominion)
        .Section<&Behaviour::Fishing>(State::Fishing);
  }

  Mover& mover() const { return *self->_mover; }

  // Sent every time, so that a peer that joined later is told too.
  void Show(int parameter, bool value) const { self->_animator.SetBool(parameter, value); }

  Routine::Steps SetUp() {
    Routine::SelectWith([this] { return self->SelectState(); });
    co_yield Routine::Goto(self->SelectState());
  }

  Routine::Steps ReturningToDojo() {
    co_yield mover().SetGoal(self->GetDojoPos(), self->runSpeed);
    co_yield Routine::Goto(State::InDojo);
  }

  Routine::Steps InDojo() {
    self->_animator.Trigger(kIsInDojo);
    co_yield Wait::For().Seconds(kChangingSeconds);
    // The style is read only after the wait, so a swap made while he changes decides where he
    // goes.
    co_yield Routine::Goto(self->_isFisher ? State::Fishing : State::PositioningForAmbush);
  }

  Routine::Steps PositioningForAmbush() {
    Show(kIsHiding, false);
    if (self->IsInSlashDistance(self->targetEnemy)) co_yield Routine::Goto(State::Fighting);
    co_yield Wait::For().Seconds(kSetOffDelay.Random());
    // A spot he already holds is kept. If the search finds none, he guards the border instead.
    if (!self->_currentHidingSpot) self->GetHidingSpot();
    if (self->_currentHidingSpot) co_yield mover().SetGoal(self->_currentHidingSpot->x(), self->runSpeed);
    co_yield Routine::Goto(self->_currentHidingSpot ? State::HidingForAmbush : State::GuardDominion);
  }

  // He faces the camp, so those ahead of him have gone by and those behind are still to come.
  Routine::Steps HidingForAmbush() {
    Show(kIsHiding, true);
    // OnStateChange takes this protection away on entering any state but Ambush, so hiding has to
    // set it anew.
    self->SetUntouchable(true);
    Bearings::KeepFacing(mover(), Opposite(self->side));
    mover().SetDirection(Opposite(self->side));
    // The first wait ends when an enemy has passed him, the second when none is left behind him.
    // With three in a row he lets the third go by before he moves. Loot is checked once, between
    // the two waits, and if some is being carried past he skips the second.
    co_yield [this] { return self->_frontScanner.IsAny(); };
    if (!self->IsLootPassing()) co_yield [this] { return !self->_behindScanner.IsAny(); };
    co_yield Routine::Goto(State::ChaseEnemies);
  }

  Routine::Steps Smokebomb() {
    self->SetUntouchable(true);
    co_yield self->smokebombRoutine->Start({.resetIfStarted = true});
  }

  // A shared step that callers yield. It returns after the slash has finished, and only then can
  // he be hurt again and face where he walks.
  Routine::Steps Cut() {
    Show(kIsHiding, false);
    co_yield self->slashRoutine->Start({.resetIfStarted = true});
    self->SetUntouchable(false);
    mover().SetFacingMode(Mover::FacingMode::Ahead);
  }

  Routine::Steps Ambush() {
    self->targetEnemy = self->_frontScanner.GetClosest();
    if (!self->targetEnemy) co_yield Routine::Goto(State::PositioningForAmbush);
    mover().SetGoal(self->targetEnemy, self->chaseSpeed);
    co_yield Cut();
    co_yield Routine::Goto(State::Fighting);
  }

  Routine::Steps Fighting() {
    self->LeaveHidingSpot();
    self->targetEnemy = self->FindClosestEnemy();
    if (self->IsInSlashDistance(self->targetEnemy)) {
      co_yield Cut();
    }
    // ChaseEnemies can jump straight back here without waiting, so this frame keeps the two
    // sections from passing control to each other endlessly within one update.
    co_yield Wait::ForUpdate;
    co_yield Routine::Goto(State::ChaseEnemies);
  }

  Routine::Steps ChaseEnemies() {
    self->targetEnemy = self->FindClosestEnemy();
    if (!self->targetEnemy) co_yield Routine::Goto(self->SelectState());
    mover().SetSpeed(self->chaseSpeed, Bearings::Direction(self->x(), self->targetEnemy->x()));

    // His walking direction is set once, on entry. When the time runs out, 20 seconds by default,
    // the section enters itself again and takes a new target and direction.
    for (self->_chaseEnemyTime = self->timeChaseEnemies; self->_chaseEnemyTime > 0.f;
         self->_chaseEnemyTime -= Time::deltaTime()) {
      self->RefillStars();
      if (self->IsInSlashDistance(self->targetEnemy)) co_yield Routine::Goto(State::Fighting);
      const Ref<SceneObject> mark = self->_starScanner.GetClosest();
      // Stars go towards the mark, which need not lie the way he is walking.
      if (mark) self->attackDirection = Bearings::Direction(self->x(), mark->x());
      if (self->IsInSlashDistance(mark)) {
        Show(kIsFiring, false);
        co_yield Routine::Goto(State::Fighting);
      }
      Show(kIsFiring, mark && self->_currentNumStars > 0);
      co_yield Wait::ForUpdate;
    }
    Show(kIsFiring, false);
    // Gives up a frame even when timeChaseEnemies is 0 and the loop never runs.
    co_yield Wait::ForUpdate;
    co_yield Routine::Goto(State::ChaseEnemies);
  }

  Routine::Steps GuardDominion() {
    const Side side = self->side;
    // The depth is taken off towards the camp: with a border at 40 on the right and a depth of 1.5
    // he stands at 38.5, and on the left at -38.5 for a border at -40.
    co_yield mover().SetGoal(Realm().GetBorderSide(side) - kGuardDepth.Random() * Sign(side), self->runSpeed);
    mover().Stop();
    Show(kIsHiding, true);
    Bearings::KeepFacing(mover(), side);
    // Nothing in this section looks for enemies; targetEnemy changes when SelectState runs. If the
    // wait ends only because the hour is over, Fighting finds nobody, ChaseEnemies finds no target
    // either, and SelectState sends him on.
    co_yield [this] { return self->targetEnemy || !self->IsAmbushTime(); };
    co_yield Routine::Goto(State::Fighting);
  }

  Routine::Steps Fishing() { co_yield self->GoFishing(); }
};

ISkein<> Ninja::CreateBehaviour() {
  const ISkein<> routine = Skein::Create<Behaviour>(this);
  routine->onGoto.Subscribe(this, &Ninja::OnStateChange);
  return routine;
}

// The order of the tests is the priority. The target is refreshed before any early return because
// the sections read it. Being beaten outranks everything, and a change in the dojo is not cut
// short. A fisher is dealt with before enemies are considered, so he goes to the dojo or fishes
// even with one beside him.
Ninja::State Ninja::SelectState() {
  targetEnemy = FindClosestEnemy();
  if (_damageable->hitPoints() < 1) return State::Smokebomb;
  const State doing = state();
  if (doing == State::InDojo) return doing;
  const bool isLyingInWait = doing == State::GuardDominion || doing == State::HidingForAmbush || doing == State::Ambush;
  // An enemy in view does not draw him out here. The hiding and guarding sections decide for
  // themselves when to strike, or the wave could not pass him.
  if (isLyingInWait && IsAmbushTime()) return doing;
  if (_isFisher) return IsAmbushTime() ? State::ReturningToDojo : State::Fishing;
  if (targetEnemy) return IsInSlashDistance(targetEnemy) ? State::Fighting : State::ChaseEnemies;
  return IsAmbushTime() ? State::PositioningForAmbush : State::ReturningToDojo;
}

// A section can be left at any of its waits, so the animator flags it raised are lowered here and
// not only at its end.
void Ninja::OnStateChange(int previous, int next) {
  _mover->SetFacingMode(Mover::FacingMode::Ahead);
  _mover->Stop();
  const State left = State(previous);
  if (left == State::HidingForAmbush || left == State::GuardDominion) _animator.SetBool(kIsHiding, false);
  if (left == State::ChaseEnemies) _animator.SetBool(kIsFiring, false);
  if (State(next) != State::Ambush) SetUntouchable(false);
  // Going from Fishing to Fishing leaves the catch under way. On a real change his depth is put
  // back here and on the peer.
  if (left == State::Fishing && previous != next) {
    StopFishing();
    SetZOverride(false);
    SendZOverride(false);
  }
}

// At equal distance the one ahead wins. Null comes back only when both scanners are empty.
Ref<SceneObject> Ninja::FindClosestEnemy() {
  const Ref<SceneObject> ahead = _frontScanner.GetClosest();
  const Ref<SceneObject> behind = _behindScanner.GetClosest();
  if (!ahead || !behind) return ahead ? ahead : behind;
  return Bearings::Distance(*this, *behind) < Bearings::Distance(*this, *ahead) ? behind : ahead;
}

// The right edge of attackRange serves as his reach. Null counts as out of reach, so an empty scan
// can be passed in directly.
bool Ninja::IsInSlashDistance(Ref<SceneObject> enemy) const {
  return enemy && Bearings::Distance(*this, *enemy) < attackRange.max().x;
}

bool Ninja::IsLootPassing() const {
  const auto isCarried = [](Ref<Droppable> item) { return item->pickedUp(); };
  return bool(Managers::Inst()->dropManager->FindFirstInRange(x(), lootRange, isCarried));
}
