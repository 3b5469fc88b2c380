/*
 * Runs a fisher as a routine with two states, strolling near the border and catching a fish.
 * AssignJob stores the fish in queuedJob and triggers the routine, whose Select picks the state
 * from that field alone. The fish moves on to currentJob only after he has reached it, and the
 * derived class's steps then play out in Catch. Afterwards both fields are cleared and the realm
 * is asked to hand out fish again.
 */
#include "citizens/fisher.h"

#include "citizens/habits/bearings.h"
#include "common/units/mover.h"
#include "realm/dominion.h"
#include "routine/routine.h"

using Bearings::Realm;

REFLECT(Fisher, Component) {
  FIELD(walkSpeed);
  FIELD(borderHuntRange);
  FIELD(fishSpawnOffset);
  FIELD(_avoidPortalRange);
}

struct Fisher::FishingRoutine : Routine::StateObject<Fisher> {
  static void Declare(Routine::Declaration<FishingRoutine> routine) {
    routine.Section<&FishingRoutine::SetUp>()
        .Section<&FishingRoutine::WaitingForFish>(State::WaitingForFish)
        .Section<&FishingRoutine::Fishing>(State::Fishing);
  }

  State Select() const { return self->queuedJob ? State::Fishing : State::WaitingForFish; }

  Routine::Steps SetUp() {
    Routine::SelectWith([this] { return Select(); });
    co_return;
  }

  Routine::Steps WaitingForFish() {
    co_yield self->_mover->SetGoal(self->PickWanderGoal(), self->walkSpeed);
    // A stroll whose goal is already reached may end at once; this wait keeps the state from
    // jumping back to itself within one frame.
    co_yield Wait::ForUpdate;
    co_yield Routine::Goto(Select());
  }

  Routine::Steps Fishing() {
    co_yield self->DoPreFishing()->Call();
    if (self->queuedJob) {
      co_yield GoToFish();
      // Set only on arrival, so StopFishing has no work to cancel while he is still walking.
      self->currentJob = self->queuedJob;
      while (self->currentJob && self->currentJob->ActorsNeeded() >= 1) co_yield Catch();
    }
    // Must come before ReassignFishing: that may give him a new fish through AssignJob, which
    // clearing afterwards would wipe out. Select then sees the new fish.
    self->queuedJob = self->currentJob = nullptr;
    Realm().ReassignFishing();
    co_yield Wait::ForUpdate;
    co_yield Routine::Goto(Select());
  }

  // Ends without a jump only when he stands at the fish.
  Routine::Steps GoToFish() {
    // Reads queuedJob afresh on each call, so it judges the fish he is assigned now, not the one
    // he set out for.
    const auto isJobLost = [this] { return !self->queuedJob || self->queuedJob->ActorsNeeded() <= 0; };
    const Ref<Fishable> fish = self->queuedJob;
    const Wait arrival = fish->LeadHere(*self->_mover, fish->GetJobOffset(self), self->walkSpeed);
    co_yield arrival | isJobLost | Wait::Until().Triggered();
    // Tested before the loss: with a new fish in queuedJob, isJobLost can be false, and he would
    // stop here and start on a fish he never walked to.
    if (Routine::IsBeingTriggered()) co_yield Routine::Goto(Select());
    if (isJobLost()) {
      self->queuedJob = nullptr;
      co_yield Routine::Goto(Select());
    }
    self->_mover->Stop();
  }

  Routine::Steps Catch() {
    self->currentJob->StartJob(self);
    co_yield self->DoFishingAction()->Call();
    // The fish may have gone during the action; the catch then ends without the later steps, and
    // the loop in Fishing ends too.
    if (!self->currentJob) co_return;
    co_yield self->DoPostFishing()->Call();
    // A fish that has left for its pool meanwhile is worth nothing.
    if (self->currentJob && self->currentJob->JobAvailable()) {
      self->currentJob->FinishJob(self);
    } else if (self->currentJob) {
      self->currentJob->CancelWork(self);
    }
    // Runs whether the catch was finished or cancelled, so a derived class can tidy up here in
    // both cases.
    co_yield self->OnFishingFinished()->Call();
  }
};

void Fisher::OnCreate() {
  _mover = GetComponent<Mover>();
  _fishRoutine = Skein::Create<FishingRoutine>(this);
  // Each jump between states halts the mover, so a stroll that was cut short does not carry on
  // into the next state.
  _fishRoutine->onGoto.Subscribe(this, [this](int, int) { _mover->Stop(); });
}

void Fisher::OnEnable() { Realm().AddFisher(this); }

void Fisher::OnDisable() {
  StopFishing();
  if (Bearings::HasRealm()) Realm().RemoveFisher(this);
}

void Fisher::AssignJob(Ref<Fishable> job) {
  queuedJob = job;
  _fishRoutine->TryTrigger();
}

Routine::Steps Fisher::GoFishing() { co_yield _fishRoutine->Call(); }

void Fisher::StopFishing() {
  // The routine stops first so that it cannot act on the fields while they are cleared; the work
  // is cancelled while currentJob still names the fish.
  _fishRoutine->Stop();
  if (currentJob) currentJob->CancelWork(this);
  queuedJob = currentJob = nullptr;
}

float Fisher::PickWanderGoal() const {
  // With the right border at 40 and a range of 16, the draw lies between -8 and 16 and the goal
  // between 32 and 56. On the left, Sign mirrors this. Portals may then pull the goal back.
  const float outwards = Random::Range(-borderHuntRange / 2.f, borderHuntRange);
  return Bearings::KeepFromPortals(Realm().GetBorderSide(side) + outwards * Sign(side), _avoidPortalRange);
}
