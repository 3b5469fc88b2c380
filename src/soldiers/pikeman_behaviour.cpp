/*
 * Drives a pikeman through a state routine: SelectState ranks what he could be doing, and the
 * section for the chosen state moves him, poses him and switches the pike's damage on or off.
 * Several sections finish by naming the next state or by asking SelectState again. OnStateChange
 * runs between states, stopping the mover and undoing the cast when he leaves Fishing. The fishing
 * steps at the end are separate skeins; they share the remembered depth, oldZ, with that clean-up.
 */
#include "buildings/ship/boat.h"
#include "buildings/walls/wall.h"
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "citizens/habits/boarding.h"
#include "citizens/habits/sounds.h"
#include "common/units/fixed_transform.h"
#include "common/units/mover.h"
#include "common/units/util.h"
#include "enemies/portals/portal.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "soldiers/formation.h"
#include "soldiers/pike_head.h"
#include "soldiers/pikeman.h"
#include "world/challenge/challenge_data.h"

using Bearings::Realm;

namespace {

// The animator's states, by readiness. One more than the last of them plays a thrust.
constexpr std::array kReadyPoses{Animator::StringToHash("Ready 0"), Animator::StringToHash("Ready 1"),
                                 Animator::StringToHash("Ready 2"), Animator::StringToHash("Ready 3")};
// The last index of kReadyPoses. Positioning clamps readiness to it, and GetWallTargetPos counts
// the ranks back from it.
constexpr int kFrontRank = 3;
constexpr int kThrust = 4;

// With the spacing below, readiness 3 stands 0.4 from the wall and readiness 0 stands 3 * 0.3 +
// 0.4 = 1.3 from it.
constexpr float kFrontRankDepth = 0.4f;  // Behind the wall.
constexpr float kRankSpacing = 0.3f;
// Kept under kRankSpacing, so that a man standing one rank off does not count as in place.
constexpr float kInPlaceRange = 0.1f;
constexpr float kWallRecheckSeconds = 3.f;
constexpr FloatRange kGuardPause{0.2f, 1.5f};
constexpr FloatRange kShelterPause{2.f, 5.f};
constexpr FloatRange kThrustPause{0.2f, 0.4f};

}  // namespace

struct Pikeman::Behaviour : Routine::StateObject<Pikeman> {
  static void Declare(Routine::Declaration<Behaviour> routine) {
    // Held serves two states, State::Held and State::Grabbed; the second is given a name of its
    // own.
    routine.Logged()
        .Section<&Behaviour::SetUp>()
        .Section<&Behaviour::Sheltering>(State::Sheltering)
        .Section<&Behaviour::InFormation>(State::InFormation)
        .Section<&Behaviour::Positioning>(State::Positioning)
        .Section<&Behaviour::Fishing>(State::Fishing)
        .Section<&Behaviour::Pursuing>(State::Pursuing)
        .Section<&Behaviour::Thrusting>(State::Thrusting)
        .Section<&Behaviour::Held>(State::Held)
        .Section<&Behaviour::Held>(State::Grabbed, "Grabbed")
        .Section<&Behaviour::ShouldEmbark>(State::ShouldEmbark)
        .Section<&Behaviour::Inert>(State::Inert);
  }

  Mover& mover() const { return *self->_mover; }

  // Hands SelectState to the routine as its means of choosing, then begins in Sheltering without
  // consulting it.
  Routine::Steps SetUp() {
    Routine::SelectWith([this] { return self->SelectState(); });
    co_yield Routine::Goto(State::Sheltering);
  }

  Routine::Steps Sheltering() {
    self->damagingPike->setEnabled(false);
    co_yield self->TakePose(0);
    // Picks a random point between the campfire and the wall on his side: with the fire at 0, the
    // wall at 20 and a draw of 0.25, he walks to 5.
    co_yield mover().SetGoal(Mathf::Lerp(Realm().campfirePosition, Bearings::WallX(self->side), Random::Value()),
                             self->walkSpeed);
    // The two pauses of 2 to 5 seconds add up to 4 to 10 seconds a round, with an even chance of a
    // look around between them.
    co_yield Wait::For().Seconds(kShelterPause.Random());
    if (Util::FlipCoin()) self->_animator.Trigger(kLookAround);
    co_yield Wait::For().Seconds(kShelterPause.Random());
    co_yield Routine::Goto(State::Sheltering);
  }

  Routine::Steps InFormation() {
    Log::Info(self, "[CAVE] Pikeman attached to formation");
    while (self->_currentFormation) {
      // The place is asked for again on each update, so he follows it as it moves, until
      // _currentFormation is cleared.
      mover().SetGoalNoSkein(self->_currentFormation->GetXPosForUnit(self), self->runSpeed);
      co_yield Wait::ForUpdate;
    }
  }

  bool IsInPlace() const { return std::abs(self->GetWallTargetPos() - self->x()) <= kInPlaceRange; }

  Routine::Steps Positioning() {
    // He takes up pose 0 only if he has to move; a man already in place keeps his pose from one
    // round to the next.
    if (!IsInPlace()) co_yield self->TakePose(0);
    while (!IsInPlace()) {
      mover().SetGoalNoSkein(self->GetWallTargetPos(), self->runSpeed);
      // The wait ends on entering pose 0 or after 3 seconds. The target is then worked out afresh,
      // so a change of post or wall is followed.
      co_yield Wait::Until().Entered(self->currAnim, kReadyPoses[0]) | Wait::For().Seconds(kWallRecheckSeconds);
    }

    // Facing has to be set on each visit, because OnStateChange puts the mode back to Ahead.
    Bearings::KeepFacing(mover(), self->assignedGP.side);
    mover().SetDirection(self->assignedGP.side);
    // TakePose looks the pose up with a checked index, which throws outside 0 to 3. A readiness of
    // 5 becomes 3 and one of -1 becomes 0.
    const int readiness = std::clamp(self->assignedGP.readiness, 0, kFrontRank);
    if (self->_animator->GetInteger(kReadiness) != readiness) co_yield self->TakePose(readiness);
    self->damagingPike->setEnabled(false);
    co_yield Wait::For().Seconds(kGuardPause.Random());
    co_yield Routine::Goto(self->SelectState());
  }

  Routine::Steps Fishing() {
    self->_animator->SetInteger(kReadiness, 0);  // the peer is shown the cast that follows
    co_yield self->GoFishing();
  }

  // A state that nothing sends him to; should he get there, he chooses again.
  Routine::Steps Pursuing() { co_yield Routine::Goto(self->SelectState()); }

  // The damage comes from the pike's head, which the clip drives forward.
  Routine::Steps Thrusting() {
    self->damagingPike->setEnabled(true);
    // The target is the one that SpotEnemy stored when the state was last selected.
    mover().SetFacingMode(Mover::FacingMode::Target, self->_nearbyEnemy);
    self->_animator.SetInteger(kReadiness, kThrust);
    // Readiness stays at kThrust until the clip has begun; put back at once, the animator could
    // miss it. Lowering it after that lets the clip end in the front rank's pose.
    co_yield Wait::Until().Entered(self->currAnim, kThrusting);
    Sounds::PlayAt(self->thrustSound, *self);
    self->_animator.SetInteger(kReadiness, kFrontRank);
    co_yield Wait::Until().Exitted(self->currAnim, kThrusting);
    // A buff shortens the pause but cannot make it negative: a draw of 0.3 with a strength of 0.1
    // waits 0.2 seconds, and with a strength of 0.5 it waits none.
    co_yield Wait::For().Seconds(std::max(kThrustPause.Random() - self->buffStrength(), 0.f));
    co_yield Routine::Goto(State::Thrusting);
  }

  // Has no way out of its own; he stays until something outside the section changes his state.
  Routine::Steps Held() { co_yield Wait::Forever; }

  Routine::Steps ShouldEmbark() {
    const Ref<Boat> boat = Realm().boat;
    // Without a boat there is no room, so a true answer also means that the boat may be used.
    const auto hasRoom = [boat] { return boat && boat->numPikemen < boat->maxPikemen; };
    if (boat) co_yield Boarding::RunToBoat(self->_mover, boat, self->runSpeed, hasRoom);
    // Room is tested again after the run, since others may have boarded meanwhile: with 2 of 3
    // places taken he sets out, but one more man aboard leaves him ashore.
    if (hasRoom() && boat->HasSummonedPassengers) {
      self->Embark(boat);
      co_yield Routine::Goto(State::Inert);
    }
    // The summons has to be dropped here. It ranks above enemies and wall duty in SelectState,
    // which would otherwise keep sending him back to the boat.
    self->summonedToBoat = false;
    co_yield Routine::Goto(State::Fishing);
  }

  Routine::Steps Inert() { co_return; }
};

void Pikeman::CreateRoutines() {
  behaviour = Skein::Create<Behaviour>(this);
  behaviour->onGoto.Subscribe(this, &Pikeman::OnStateChange);
  doPreFishing = Skein::Create<&Pikeman::doPreFishing_>(this);
  doFishingAction = Skein::Create<&Pikeman::doFishingAction_>(this);
  // These steps use nothing of the pikeman, so the skein is made without him.
  doPostFishing = Skein::Create<&Pikeman::doPostFishing_>();
  onFishingFinished = Skein::Create<&Pikeman::onFishingFinished_>(this);
}

// The order of the tests is the priority: a summoned man runs for the boat even with an enemy
// near. SpotEnemy also rewrites _nearbyEnemy, but only when the tests above it have failed.
Pikeman::State Pikeman::SelectState() {
  if (_character->inert) return State::Inert;
  if (_character->grabbed()) return State::Grabbed;
  if (summonedToBoat) return State::ShouldEmbark;
  if (SpotEnemy()) return State::Thrusting;
  if (_currentFormation) return State::InFormation;
  if (Bearings::IsWallDutyDue(x(), side, runSpeed, returnToWallTime)) return State::Positioning;
  const bool mayFish = Realm().isDaytime && !ChallengeData::CurrentHasOption(OptionalBehaviours::PikemenDoNotFish);
  return mayFish ? State::Fishing : State::Sheltering;
}

void Pikeman::OnStateChange(int previous, int next) {
  _mover->Stop();
  _mover->SetFacingMode(Mover::FacingMode::Ahead);
  // Re-entering a state still stops the mover, but going from Fishing to Fishing keeps the cast
  // and the depth.
  if (State(previous) != State::Fishing || previous == next) return;
  StopFishing();
  // He may leave in the middle of a cast, so the depth is restored here as well as in
  // onFishingFinished_.
  StepBackFromWater();
}

// Stores the closest enemy as a side effect, null when the scanner has none. A portal is stored
// too but gives false, so it does not start a thrust.
bool Pikeman::SpotEnemy() {
  _nearbyEnemy = _enemyScanner.GetClosest();
  return _nearbyEnemy && !_nearbyEnemy->GetComponent<Portal>();
}

// Ranks are measured from the wall towards the fire. With the wall at 20 and outwards at 1,
// readiness 3 gives 19.6 and readiness 1 gives 20 - (2 * 0.3 + 0.4) = 19; on the other side the
// signs turn round. A post without a wall uses the edge of the smallest dominion.
float Pikeman::GetWallTargetPos() const {
  const float outwards = Sign(assignedGP.side);
  const float wall =
      assignedGP.wall ? assignedGP.wall->x() : Realm().campfirePosition + Realm().minDominionExtents * outwards;
  return wall - (static_cast<float>(kFrontRank - assignedGP.readiness) * kRankSpacing + kFrontRankDepth) * outwards;
}

// Returns without waiting if the pose is already held. Readiness must be 0 to 3, which is why
// Thrusting sets kThrust on the animator itself.
Routine::Steps Pikeman::TakePose(int readiness) {
  _animator.SetInteger(kReadiness, readiness);
  co_yield Wait::Until().Entered(currAnim, kReadyPoses.at(readiness), {.allowPreMetNow = true});
}

// The steps of a catch

ROUTINE(Pikeman::doPreFishing_);
Routine::Steps Pikeman::doPreFishing_() {
  damagingPike->setEnabled(false);
  co_yield TakePose(0);
}

ROUTINE(Pikeman::doFishingAction_);
Routine::Steps Pikeman::doFishingAction_() {
  // Must be read before the depth is changed on the next line, or StepBackFromWater would return
  // him to the fishing depth.
  oldZ = z();
  _fixedTransform->SetFixZ(_zAxisOffsetWhileFishing);
  _animator.Trigger(kFishing);
  // The cast has no length of its own; the skein rests here until it is triggered from elsewhere.
  co_yield Wait::UntilTriggered;
}

ROUTINE(Pikeman::doPostFishing_);
Routine::Steps Pikeman::doPostFishing_() { co_yield Wait::ForUpdate; }

ROUTINE(Pikeman::onFishingFinished_);
Routine::Steps Pikeman::onFishingFinished_() {
  StepBackFromWater();
  damagingPike->setEnabled(true);
  co_yield Wait::Until().Exitted(currAnim, kFishing, {.allowPreMetNow = true});
}

void Pikeman::StepBackFromWater() { _fixedTransform->SetFixZ(oldZ); }
