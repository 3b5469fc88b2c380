/*
 * Decides what a farmer does and carries it out, one section of the routine for each state.
 * SelectState ranks the states from inert down to idling, and the sections either jump to a state
 * themselves or end and leave the choice to the selector. Long waits also end on a trigger, after
 * which the section asks the selector again, because the field or bush may have changed. Any jump
 * passes through OnStateChange, which stops the mover and clears up after foraging and fighting.
 * Since fields can be emptied from outside during a wait, sections check them again afterwards.
 */
#include "buildings/farms/farmhouse.h"
#include "buildings/farms/farmland.h"
#include "buildings/ship/boat.h"
#include "citizens/character.h"
#include "citizens/farmer.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/boarding.h"
#include "citizens/habits/melee.h"
#include "citizens/habits/sounds.h"
#include "common/scene/managers.h"
#include "common/units/mover.h"
#include "presentation/camera/dejiggler.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "units/damageable.h"
#include "world/world.h"

using Bearings::Realm;

namespace {

constexpr int kShelteringFarmLevel = 2;  // A farm below this has no roof.
constexpr float kFarmyardRange = 0.5f;
constexpr float kCampfireRange = 2.5f;
constexpr FloatRange kIdlePause{4.f, 5.f};
constexpr FloatRange kShelterPause{3.f, 5.f};
constexpr FloatRange kFleeSeconds{3.f, 5.f};
constexpr float kDoubtSeconds = 0.2f;
constexpr float kRecoverySeconds = 0.2f;

bool GivesShelter(Ref<Farmhouse> farmhouse) { return farmhouse && farmhouse->level >= kShelteringFarmLevel; }

}  // namespace

struct Farmer::Behaviour : Routine::StateObject<Farmer> {
  static void Declare(Routine::Declaration<Behaviour> routine) {
    routine.Section<&Behaviour::SetUp>()
        .Section<&Behaviour::Idling>(State::Idling)
        .Section<&Behaviour::PlayerControl>(State::PlayerControl)
        .Section<&Behaviour::Attacking>(State::Attacking)
        .Section<&Behaviour::Fleeing>(State::Fleeing)
        .Section<&Behaviour::Farming>(State::Farming)
        .Section<&Behaviour::Sheltering>(State::Sheltering)
        .Section<&Behaviour::Foraging>(State::Foraging)
        .Section<&Behaviour::Grabbed>(State::Grabbed)
        .Section<&Behaviour::ShouldEmbark>(State::ShouldEmbark)
        .Section<&Behaviour::Inert>(State::Inert);
  }

  Routine::Steps SetUp() {
    Routine::SelectWith([this] { return self->SelectState(); });
    co_return;
  }

  // It does not walk off while it is still bent over a bush.
  Wait UntilUpright() const {
    return Wait::Until().False([this] { return self->_isForaging; });
  }

  Routine::Steps Idling() {
    co_yield UntilUpright();
    const float x = self->x();
    // With the left wall at -50 and a padding of 20, a farmer at -71 is far from home and runs
    // back, while one at -69 strolls about where it is.
    const bool isFarFromHome = x < Bearings::WallX(Side::Left) - self->_borderPadding ||
                               x > Bearings::WallX(Side::Right) + self->_borderPadding;
    co_yield isFarFromHome ? self->_mover->SetGoal(self->GetIdlePosition(), self->_runSpeed)
                           : self->_mover->SetGoal(x + Random::Range(-1.f, 1.f), self->_walkSpeed);
    co_yield Wait::For().Seconds(kIdlePause.Random());
    if (Realm().ForageAvailable() && Realm().isDaytime) Realm().ReassignForages();
    // _queuedJob is read only now, because the reassignment just before may have filled it through
    // AssignJob.
    co_yield Routine::Goto(self->_queuedJob ? State::Foraging : State::Idling);
  }

  Routine::Steps PlayerControl() {
    co_yield Wait::ForUpdate;
    // Farming is asked first: a held key makes ShouldPlayerControl false, and the farmer goes
    // straight to the field.
    if (self->ShouldFarm()) co_yield Routine::Goto(State::Farming);
    co_yield Routine::Goto(self->ShouldPlayerControl() ? State::PlayerControl : State::Idling);
  }

  Routine::Steps Attacking() {
    self->_animator.SetBool(kAttacking, true);
    // Set before the wait begins, because OnAnimAttackReady is heeded only in this state.
    self->_attackState = AttackState::Readying;
    while (Melee::IsInFight(self->_attackTarget)) {
      Bearings::Face(*self->_mover, self->_attackTarget);
      if (CanStrike()) {
        co_yield Strike();
        break;
      }
      co_yield Wait::ForUpdate;
    }
    co_yield Wait::For().Seconds(kRecoverySeconds);
    // The jump has to be explicit. ShouldAttack stays true while _attackState is not None, and it
    // is leaving this state that resets it.
    co_yield Routine::Goto(State::Idling);
  }

  bool CanStrike() const {
    return self->_attackState == AttackState::Ready && Time::time() >= self->_nextAttackTime &&
           Bearings::Distance(*self, *self->_attackTarget) <= self->_attackRange;
  }

  Routine::Steps Strike() {
    // With a probability of 0.8, a draw of 0.9 costs a pause of 0.2 seconds and a draw of 0.5
    // strikes at once. The blow falls either way.
    if (Random::Value() > self->_attackSuccessProbability) co_yield Wait::For().Seconds(kDoubtSeconds);
    // Must come before the wait below: OnAnimAttackFinished moves on to Finished only from
    // Attacking.
    self->_attackState = AttackState::Attacking;
    self->_animator.Trigger(kAttack);
    self->TryAttackDamage();
    co_yield [this] { return self->_attackState == AttackState::Finished; };
    // The cooldown runs from the end of the clip, not from the moment of the blow.
    self->_nextAttackTime = Time::time() + self->_attackCooldown;
    self->_animator.SetBool(kAttacking, false);
  }

  Routine::Steps Fleeing() {
    // A speed and not a goal, so it runs towards the campfire for 3 to 5 seconds without having to
    // arrive; the next jump stops it.
    self->_mover->SetSpeed(self->_fleeSpeed, Bearings::TowardsCampfire(self->x()));
    co_yield Wait::For().Seconds(kFleeSeconds.Random());
  }

  // One stroke. While there is more to do, the selector leads back here from the next section.
  Routine::Steps Farming() {
    if (!self->_farmland) co_yield Routine::Goto(State::Idling);
    co_yield UntilUpright();
    // The field may have been taken away while it stood up.
    const Ref<Farmland> field = self->_farmland;
    if (!field) co_yield Routine::Goto(State::Idling);

    const Wait arrival = self->_mover->SetGoal(field->object(), self->_runSpeed);
    // Three things end the walk: arrival, the loss of the field, or a trigger. The lines below
    // tell them apart before any work is done.
    co_yield arrival | [this] { return !self->_farmland; } | Wait::Until().Triggered();
    if (Routine::IsBeingTriggered()) co_yield Routine::Goto(self->SelectState());
    // The field was lost or exchanged on the way. The section ends, and the selector decides on
    // the basis of the new _farmland.
    if (!field || self->_farmland != field) co_return;

    Sounds::PlayAt(self->farmSound, *self);
    self->_animator.Trigger(kFarm);
    co_yield Wait::For().Seconds(self->_farmTime / 2.f);
    if (!self->_farmland) co_return;
    // The field is worked in the middle of the stroke: with a _farmTime of 2, one second after the
    // clip starts and one before the section ends.
    self->_farmland->ReceiveFarming();
    co_yield Wait::For().Seconds(self->_farmTime / 2.f);
  }

  Routine::Steps Sheltering() {
    co_yield UntilUpright();
    // Kept in a local, because GetIdlePosition draws a new random spot at each call, and distance
    // and goal must mean the same one.
    const float shelter = self->GetIdlePosition();
    const bool isNear = std::abs(self->x() - shelter) < self->_fleeRange;
    co_yield self->_mover->SetGoal(shelter, isNear ? self->_walkSpeed : self->_runSpeed);
    co_yield Wait::For().Seconds(kShelterPause.Random());
  }

  Routine::Steps Foraging() {
    co_yield UntilUpright();
    if (self->_queuedJob && self->_queuedJob->JobAvailable()) {
      co_yield GoToBush();
      // From here on IsAvailable says no, so the farmer is not offered as free while it works.
      self->_currentJob = self->_queuedJob;
      // Measured once on arrival and passed to each step, so that the farmer keeps its place
      // beside the bush from one step to the next.
      const float offset = Dejiggler::RoundToPixels(self->x() - self->_currentJob->x());
      while (self->_currentJob && self->_currentJob->ActorsNeeded() >= 1) co_yield ForageOneStep(offset);
    }
    // Both are cleared before the realm hands out bushes again; with _currentJob still set the
    // farmer would count as busy.
    self->_currentJob = self->_queuedJob = nullptr;
    Realm().ReassignForages();
    co_yield Wait::ForUpdate;
    co_yield Routine::Goto(self->SelectState());
  }

  // Ends without a jump only when it stands at the queued job.
  Routine::Steps GoToBush() {
    const auto isJobLost = [this] { return !self->_queuedJob || self->_queuedJob->ActorsNeeded() <= 0; };
    const Ref<Forageable> bush = self->_queuedJob;
    const Wait arrival = bush->LeadHere(*self->_mover, bush->GetJobOffset(self), self->_runSpeed);
    co_yield arrival | isJobLost | Wait::Until().Triggered();
    if (Routine::IsBeingTriggered()) co_yield Routine::Goto(self->SelectState());
    if (!self->_queuedJob) co_yield Routine::Goto(State::Idling);
    if (isJobLost()) {
      // The bush has all the hands it needs. Foraging is entered again with an empty queue, and so
      // skips the work and goes on to ask for another bush.
      self->_queuedJob = nullptr;
      co_yield Routine::Goto(State::Foraging);
    }
  }

  Routine::Steps ForageOneStep(float offset) {
    // A reference to the member, not a copy: when DropForageJob clears _currentJob during a wait,
    // the checks on bush below see it.
    const Ref<Forageable>& bush = self->_currentJob;
    self->_animator.SetBool(kForage, true);
    // OnForageStart sets this from the clip, so the job starts only once the farmer has bent down.
    co_yield [this] { return self->_isForaging; };
    if (bush) {
      bush->StartJob(self);
      // A negative offset means it stands to the left of the bush, so it faces right.
      self->_mover->SetSpeed(0.f, offset < 0.f ? Side::Right : Side::Left);
      // The longer of the two counts: a _forageTime of 2 with a minimum work time of 3 gives 3
      // seconds.
      float left = std::max(self->_forageTime, bush->GetMinWorkTime());
      while (left > 0.f && bush && bush->JobAvailable()) {
        co_yield Wait::ForUpdate;
        left -= Time::deltaTime();
        // The position is set anew on each frame, after the wait, so the farmer stays pinned to
        // the place the bush gives for its offset.
        if (bush && bush->IsFixedJobPosition()) self->setPosition(bush->PinnedPosition(offset, self->z()));
      }
    }

    self->_animator.SetBool(kForage, false);
    if (bush && !bush->JobAvailable()) {
      bush->CancelWork(self);
    } else if (bush && bush->FinishJob(self)) {
      // Leaves without waiting for it to stand up, so the next step can follow straight on.
      co_return;
    }
    co_yield UntilUpright();
  }

  Routine::Steps Grabbed() {
    co_yield Wait::Until().False(self->_character->iGrabbed());
    co_yield Routine::Goto(State::Fleeing);
  }

  Routine::Steps ShouldEmbark() {
    const Ref<Boat> boat = Realm().boat;
    const auto hasRoom = [boat] { return boat && boat->numFarmers < boat->maxFarmers; };
    if (boat) co_yield Boarding::RunToBoat(self->_mover, boat, self->_runSpeed, hasRoom);
    // Asked again after the run, since others may have filled the boat meanwhile: with 3 of 3
    // aboard there is no room left.
    if (hasRoom() && boat->HasSummonedPassengers) {
      self->Embark(boat);
      co_return;
    }
    // Without this SelectState would send it back to the boat again and again.
    self->summonedToBoat = false;
    co_yield Routine::Goto(State::Idling);
  }

  Routine::Steps Inert() { co_return; }
};

ISkein<> Farmer::CreateBehaviour() {
  const ISkein<> routine = Skein::Create<Behaviour>(this);
  routine->onGoto.Subscribe(this, &Farmer::OnStateChange);
  return routine;
}

// The order is the ranking. An enemy close by at night means Fleeing rather than Sheltering, and a
// farmer that can fight attacks before it thinks of flight. The questions have effects of their
// own: ShouldAttack sets _attackTarget, and ShouldFlee may set fleeToCampfire.
Farmer::State Farmer::SelectState() {
  if (_character->inert) return State::Inert;
  if (_character->grabbed()) return State::Grabbed;
  if (ShouldPlayerControl()) return State::PlayerControl;
  if (ShouldAttack()) return State::Attacking;
  if (ShouldFlee()) return State::Fleeing;
  if (summonedToBoat) return State::ShouldEmbark;
  if (!Realm().isSafe()) return State::Sheltering;
  if (hasFarmableField()) return State::Farming;
  return _queuedJob ? State::Foraging : State::Idling;
}

void Farmer::OnStateChange(int previous, int next) {
  _mover->Stop();
  // A jump to the same state only stops the mover. Foraging relies on this when it is entered
  // again for another bush, as the new job would otherwise be dropped.
  if (next == previous) return;
  if (State(previous) == State::Foraging) {
    _animator.SetBool(kForage, false);
    DropForageJob();
  }
  if (State(previous) == State::Attacking) ResetAttackState();
}

bool Farmer::ShouldFlee() {
  const Ref<SceneObject> enemy = _enemyScanner.GetClosest();
  if (!enemy) return false;
  const bool isOutside = Bearings::IsBeyondWalls(x());
  if (Bearings::Distance(*this, *enemy) >= (isOutside ? _fleeRangeOutsideDominion : _fleeRange)) return false;
  // Remembered beyond the flight itself: GetIdlePosition then passes over farmhouses until
  // OnUpdate finds the realm safe.
  if (isOutside) fleeToCampfire = true;
  return true;
}

// A blow that has been begun is seen through, wherever the enemy goes.
bool Farmer::ShouldAttack() {
  if (!_canAttack) return false;
  const Ref<SceneObject> enemy = _enemyScanner.GetClosest();
  const bool isThreatened = enemy && Bearings::Distance(*this, *enemy) <= _attackReadyRange;
  // The threat counts only for starting a fight. Once _attackState has left None, the answer stays
  // yes until ResetAttackState.
  if (_attackState == AttackState::None && !isThreatened) return false;
  _attackTarget = enemy ? enemy->GetComponent<Damageable>() : nullptr;
  return true;
}

float Farmer::GetIdlePosition() const {
  Ref<Farmhouse> home = _farmland ? _farmland->farmhouse : nullptr;
  // Its own farmhouse comes first. If that is missing or below level 2, winter lets it look for
  // the closest one on this side, which must pass the same test; otherwise it goes to within 2.5
  // of the campfire.
  if (!GivesShelter(home) && _shelterAtFarmsWinter && Managers::Inst()->world->IsWinter()) {
    home = Realm().GetClosestFarmhouseThisSide(x());
  }
  if (GivesShelter(home) && !fleeToCampfire) return home->x() + Random::Range(-kFarmyardRange, kFarmyardRange);
  return Realm().campfirePosition + Random::Range(-kCampfireRange, kCampfireRange);
}
