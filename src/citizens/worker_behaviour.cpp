/*
 * Decides what the worker does and carries it out, as a routine with one section for each state.
 * SelectState ranks the states, and sections move on with Routine::Goto or simply end, as Flee and
 * InFormation do. Jobs travel through _queuedWork: the realm fills it, Work takes it over on
 * arrival and Flee throws it away. OnStateChange is subscribed to the jumps and cleans up after
 * the state being left, so a section that is cut short need not put the hammer down itself.
 */
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/tool_errand.h"
#include "citizens/worker.h"
#include "common/units/mover.h"
#include "engine/physics/rigidbody.h"
#include "presentation/camera/dejiggler.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "soldiers/formation.h"

using Bearings::Realm;

namespace {

// Idle workers keep to a band of this depth, `fleeRange` inside the wall, to be at hand for repairs.
constexpr float kIdleBandDepth = 3.f;
constexpr float kMaxDistanceFromWallAtNight = 10.f;
constexpr float kHurryDistance = 4.f;
constexpr FloatRange kStrollPause{2.f, 5.f};
constexpr FloatRange kShelterPause{5.f, 8.f};
constexpr FloatRange kFleeSeconds{3.f, 4.f};

}  // namespace

struct Worker::Behaviour : Routine::StateObject<Worker> {
  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Logged()
        .Section<&Behaviour::SetUp>()
        .Section<&Behaviour::Idle>(State::Idle)
        .Section<&Behaviour::PlayerControl>(State::PlayerControl)
        .Section<&Behaviour::Work>(State::Work)
        .Section<&Behaviour::Shelter>(State::Shelter)
        .Section<&Behaviour::GrabTool>(State::GrabTool)
        .Section<&Behaviour::InFormation>(State::InFormation)
        .Section<&Behaviour::Flee>(State::Flee)
        .Section<&Behaviour::CheckForWork>(State::CheckForWork)
        .Section<&Behaviour::Grabbed>(State::Grabbed)
        .Section<&Behaviour::Inert>(State::Inert);
  }

  // OnEnable starts the behaviour before it adds him to the realm. The wait puts the first choice
  // of a state after both.
  Routine::Steps SetUp() {
    Routine::SelectWith([this] { return self->SelectState(); });
    co_yield Wait::ForUpdate;
    co_yield Routine::Goto(self->SelectState());
  }

  // A spot behind the wall on the side of the campfire that `x` lies on.
  float BorderSpot(float x) const {
    const Side side = Realm().GetBorderSideForPosition(x);
    // With a wall at 40 on the positive side and a fleeRange of 5, the spot falls between 32 and
    // 35. On the other side the sign flips, and a wall at -40 gives -35 to -32.
    return Bearings::WallX(side) - Random::Range(self->fleeRange, self->fleeRange + kIdleBandDepth) * Sign(side);
  }

  Routine::Steps Idle() {
    co_yield Wait::ForUpdate;
    // The upper bound is not included, so he takes one to three strolls.
    for (int strolls = Random::Range(1, 4); strolls > 0; --strolls) {
      // Near the campfire he may cross over to the other side.
      const float whim = Random::Range(-1.f, 1.f);
      co_yield self->_mover->SetGoal(BorderSpot(self->x() + whim), self->walkSpeed);
      co_yield Wait::For().Seconds(kStrollPause.Random());
    }
    // ReassignWork may fill _queuedWork through AssignJob, which is why the queue is read only
    // afterwards. At night he does not ask, and without a job he goes on to Shelter, which leads
    // back here.
    if (Realm().WorkAvailable() && Realm().isDaytime) Realm().ReassignWork();
    co_yield Routine::Goto(self->_queuedWork ? State::Work : State::Shelter);
  }

  // Jumps to itself frame after frame while the monarch steers him. _forceWork is tested first, so
  // that a long press gets through to Work.
  Routine::Steps PlayerControl() {
    co_yield Wait::ForUpdate;
    if (self->_forceWork) co_yield Routine::Goto(State::Work);
    co_yield Routine::Goto(self->isControlled() ? State::PlayerControl : State::Idle);
  }

  Routine::Steps Work() {
    if (self->_queuedWork) {
      co_yield GoToWork();
      // Emptying the queue here leaves it free for the next assignment while he works.
      self->SetCurrentWork(std::exchange(self->_queuedWork, nullptr));
      // Measured once, on arrival, so that a site with a fixed job position keeps him at the same
      // distance even if it moves.
      const float offset = Dejiggler::RoundToPixels(self->x() - self->_currentWork->x());
      for (bool hasMore = true; hasMore && self->_currentWork && self->_currentWork->ActorsNeeded() > 0;) {
        co_yield WorkOneStep(offset);
        // The job can vanish during the step, so it is tested again before FinishJob, whose answer
        // decides whether another step follows.
        hasMore = self->_currentWork && self->_currentWork->JobAvailable() && self->_currentWork->FinishJob(self);
      }
    }
    self->ResetWorkState(false);
    self->_forceWork = false;
    co_yield Wait::ForUpdate;
    co_yield Routine::Goto(self->SelectState());
  }

  // Ends without a jump only when he stands at the queued work.
  Routine::Steps GoToWork() {
    const auto isWorkLost = [this] { return !self->_queuedWork || self->_queuedWork->ActorsNeeded() <= 0; };
    // This copy shows whether the queue still holds the job he set out for. A trigger or a
    // different job restarts Work with the new goal; a job that is gone or needs nobody sends him
    // to Idle.
    const Ref<Workable> work = self->_queuedWork;
    const Wait arrival = work->LeadHere(*self->_mover, work->GetJobOffset(self), self->runSpeed);
    co_yield arrival | isWorkLost | Wait::Until().Triggered();
    if (Routine::IsBeingTriggered() || (self->_queuedWork && self->_queuedWork != work))
      co_yield Routine::Goto(State::Work);
    if (isWorkLost()) {
      self->_queuedWork = nullptr;
      co_yield Routine::Goto(State::Idle);
    }
  }

  Routine::Steps WorkOneStep(float offset) {
    // Rolls a new position every three or four steps. After a roll of 3 the counter goes 2, 1, 0,
    // and the third step from then rolls again.
    if (--self->_numWorksBeforeMoving <= 0) {
      self->RollWorkPosition();
      self->_numWorksBeforeMoving = Random::Range(3, 5);
    }
    const Ref<Workable> work = self->_currentWork;
    work->StartJob(self);
    // An offset of -0.5 means that he stands left of the site, so he faces right, towards it.
    self->_mover->SetSpeed(0.f, offset < 0.f ? Side::Right : Side::Left);
    self->PlayWorkAnimation(work->GetWorkAnimation());

    // The longer time wins: with a workTime of 1 and a site that asks for 2.5, the step lasts 2.5
    // seconds.
    for (float left = std::max(self->workTime, work->GetMinWorkTime()); left > 0.f; left -= Time::deltaTime()) {
      co_yield Wait::ForUpdate;
      if (!self->_currentWork) co_return;
      if (work->IsFixedJobPosition()) PinTo(*work, offset);
    }
    self->_animator->ResetTrigger(kPush);
    self->_animator.Trigger(kDone);
  }

  void PinTo(const Workable& work, float offset) {
    // The body is halted first, or its remaining speed would carry him off the pinned spot.
    self->_rigidbody->Halt();
    self->setPosition(work.PinnedPosition(offset, self->z()));
    self->setLocalScaleX(work.localScale().x > 0.f ? 1.f : -1.f);
  }

  Routine::Steps Shelter() {
    const float spot = BorderSpot(self->x());
    // Sets the goal without waiting for arrival, so that the loop can adjust the pace once a
    // second. In an unsafe realm he runs while more than 4 units remain and walks the rest.
    self->_mover->SetGoalNoSkein(spot, self->walkSpeed);
    while (self->_mover->movingToGoal()) {
      const bool mustHurry = !Realm().isSafe() && std::abs(spot - self->x()) > kHurryDistance;
      self->_mover->SetGoalSpeed(mustHurry ? self->runSpeed : self->walkSpeed);
      co_yield Wait::For().Seconds(1.f);
    }
    co_yield Wait::For().Seconds(kShelterPause.Random());
    co_yield Routine::Goto(State::Idle);
  }

  Routine::Steps GrabTool() {
    const ToolErrand errand{
        *self->_mover, self->walkSpeed, self->runSpeed, {self->fleeRange, self->fleeRange}, {0.5f, 2.f}};
    ToolErrand::Outcome outcome{};
    co_yield errand.Run(self->_toolSearch, [this] { return self->ToolWish(); }, outcome);
    if (outcome == ToolErrand::Outcome::TryAgain) co_yield Routine::Goto(State::GrabTool);
    if (outcome == ToolErrand::Outcome::NoTool) co_yield Routine::Goto(State::Idle);
  }

  // Asks for his slot anew each frame, until OnLeaveFormation clears currentFormation.
  Routine::Steps InFormation() {
    while (self->currentFormation) {
      self->currentFormation->GuideToSlot(self, *self->_mover, self->runSpeed);
      co_yield Wait::ForUpdate;
    }
  }

  Routine::Steps Flee() {
    // OnStateChange puts an interrupted job back into the queue. Without this line SelectState
    // could send him straight back to it.
    self->_queuedWork = nullptr;
    self->_mover->SetSpeed(self->runSpeed, Bearings::TowardsCampfire(self->x()));
    co_yield Wait::For().Seconds(kFleeSeconds.Random());
  }

  Routine::Steps CheckForWork() {
    Realm().ReassignWork();
    co_yield Routine::Goto(self->_queuedWork ? State::Work : State::Idle);
  }

  Routine::Steps Grabbed() {
    co_yield Wait::Until().False(self->_character->iGrabbed());
    co_yield Routine::Goto(State::Flee);
  }

  Routine::Steps Inert() { co_return; }
};

ISkein<> Worker::CreateBehaviour() {
  const ISkein<> routine = Skein::Create<Behaviour>(this);
  routine->onGoto.Subscribe(this, &Worker::OnStateChange);
  return routine;
}

// The order is the priority. A grabbed worker cannot flee, one in a formation holds his place, and
// a wanted tool comes before work.
Worker::State Worker::SelectState() {
  if (_character->inert) return State::Inert;
  if (_character->grabbed()) return State::Grabbed;
  if (ShouldPlayerControl()) return State::PlayerControl;
  if (currentFormation) return State::InFormation;
  if (ShouldFlee()) return State::Flee;
  if (ShouldPickupTool()) return State::GrabTool;
  if (_queuedWork || _currentWork) return State::Work;
  return ShouldShelter() ? State::Shelter : State::Idle;
}

void Worker::OnStateChange(int previous, int next) {
  // Keeps the interrupted job: one who leaves Work to grab a tool finds it in _queuedWork again.
  // When Work ends by itself, it has already cleared _currentWork and nothing is put back.
  if (next != previous && State(previous) == State::Work) ResetWorkState(true);
  if (next != previous && State(previous) == State::InFormation) _mover->SetFacingMode(Mover::FacingMode::Ahead);
  SetCurrentWork(nullptr);
}

bool Worker::ShouldFlee() {
  // SelectState has dealt with formations before it asks, but GetAttackTarget calls this too.
  if (state() == State::InFormation) return false;
  if ((_currentWork && !_currentWork->GetCanFlee()) || (_queuedWork && !_queuedWork->GetCanFlee())) return false;

  const bool isInside = Realm().IsWithinWalls(x());
  if (canAttack && !isInside) {
    // Outside the walls a fighter goes by his last blow and the number of enemies, not by their
    // distance. With the default times, a swing that ends at 10 sets nextAttackTime to 12 and
    // keeps him fleeing until 14.
    const bool hasJustStruck = Time::time() < nextAttackTime + fleeDurationAfterAttack;
    return hasJustStruck || _enemyScanner.GetCount() > fleeIfMoreThanThisManyEnemies;
  }
  const Ref<SceneObject> enemy = _enemyScanner.GetClosest();
  return enemy && Bearings::Distance(*this, *enemy) < (isInside ? fleeRange : fleeRangeOutsideDominion);
}

bool Worker::ShouldShelter() const {
  if (Realm().isSafe()) return false;
  if (canAttack) return !Realm().IsWithinWalls(x());
  // With guard positions at -30 and 30, a worker at 22 is near enough to one of them and stays
  // out, while one at 0 takes shelter.
  return std::ranges::all_of(BothSides, [this](Side side) {
    return std::abs(Realm().GetGuardPosition(side).x - x()) > kMaxDistanceFromWallAtNight;
  });
}
