/*
 * Decides what a berserker does when no monarch drives him: rage, attack, follow his knight, keep
 * to the wall, fetch a leader's axe or idle. The conditions attached to the states choose between
 * them, while the routines do the acting and call on Rage, Leap and Strike. Rage leads to Attack
 * only if an enemy is still in sight when it ends.
 */
#include "citizens/character.h"
#include "citizens/habits/bearings.h"
#include "common/units/mover.h"
#include "engine/physics/rigidbody.h"
#include "realm/dominion.h"
#include "soldiers/berserker.h"
#include "soldiers/knight.h"
#include "units/droppables/droppable.h"

using Bearings::Realm;

namespace {

constexpr FloatRange kIdlePause{2.f, 5.f};
constexpr float kWanderRange = 5.f;
constexpr float kAtWallRange = 2.f;
constexpr float kMaxLead = 2.f;
// Those further from an axe are slower to claim it, by a second for each such distance.
constexpr float kClaimDelayDistance = 100.f;
constexpr float kClaimSeconds = 120.f;
constexpr float kWalkToToolRange = 5.f;

}  // namespace

void Berserker::BuildStateMachine() {
  fsm = StateMachine(State::Rage, this, false, [this](int from, int) { OnChangeState(State(from)); });
  fsm.AddState(State::Idle, &Berserker::IdleRoutine, State::Idle);
  fsm.AddState(State::GotoWall, &Berserker::GoToWallRoutine, State::Idle);
  fsm.AddState(State::Rage, &Berserker::RageRoutine, State::Idle);
  fsm.AddState(State::Attack, &Berserker::AttackRoutine, State::Rage);
  fsm.AddState(State::FollowTarget, &Berserker::FollowTargetRoutine, State::Rage);
  fsm.AddState(State::GrabDroppable, &Berserker::GrabDroppableRoutine, State::Rage);

  // Rage and Attack get no transitions, so neither a knight nor wall duty breaks into them; they
  // end by their own routines or an outright GoToState.
  for (const State from : {State::Idle, State::GrabDroppable}) {
    fsm.AddTransition(from, &Berserker::ShouldRage, State::Rage);
    fsm.AddTransition(from, &Berserker::ShouldFollowTarget, State::FollowTarget);
    fsm.AddTransition(from, &Berserker::ShouldGoToWall, State::GotoWall);
  }
  fsm.AddTransition(State::Idle, &Berserker::ShouldGrabBerserkerLeaderTool, State::GrabDroppable);
  fsm.AddTransition(State::GotoWall, &Berserker::ShouldFollowTarget, State::FollowTarget);
  fsm.AddTransition(State::GotoWall, &Berserker::ShouldRage, State::Rage);
  fsm.AddTransition(State::FollowTarget, &Berserker::ShouldRage, State::Rage);
}

void Berserker::OnChangeState(State from) {
  mover->SetFacingMode(Mover::FacingMode::Ahead);
  // However the errand ends, his claim on the axe is given up.
  if (from == State::GrabDroppable) ClearDroppableTarget();
}

StateMachine::Steps Berserker::IdleRoutine() {
  mover->Stop();
  co_yield StateMachine::WaitForSeconds(kIdlePause.Random());
  mover->SetGoalNoSkein(x() + (Realm().isSafe() ? Random::Range(-kWanderRange, kWanderRange) : 0.f), walkSpeed);
  while (mover->movingToGoal()) co_yield StateMachine::NextFrame();
}

// With the wall at 30 on the positive side and a distance of 4, his post is 26: at 25 he is near
// enough, at 23 he sets out once wall duty is due.
bool Berserker::ShouldGoToWall() const {
  const Dominion::GuardPosition wall = Realm().GetGuardPosition(side);
  // Measured inward from his own side of the camp, which a horn call on the far side does not change.
  return std::abs(x() - (wall.x - distanceFromWall * Sign(side))) >= kAtWallRange &&
         Bearings::IsWallDutyDue(x(), side, runSpeed, returnToWallTime);
}

StateMachine::Steps Berserker::GoToWallRoutine() {
  const Dominion::GuardPosition wall = Realm().GetGuardPosition(side);
  // The scatter of up to 1 stays below kAtWallRange, so that he is not sent off again as soon as
  // he arrives.
  mover->SetGoalNoSkein(wall.x - (distanceFromWall - Random::Range(-1.f, 1.f)) * Sign(wall.side), runSpeed);
  while (mover->movingToGoal()) co_yield StateMachine::NextFrame();
  mover->SetSpeed(0.f, Bearings::Direction(Realm().campfirePosition, x()));
}

StateMachine::Steps Berserker::FollowTargetRoutine() {
  if (!followTarget) co_return;
  // The goal is the knight himself, not a spot, so it is set once; the loop only holds the state
  // until followTarget is cleared.
  mover->SetGoal(followTarget->object(), runSpeed, -distanceFromFollowTarget.Random());
  while (followTarget) co_yield StateMachine::WaitForSeconds(1.f);
}

// More than a question: for one who is no leader, each call in safe times replaces
// droppableTarget, with null when no axe fits.
bool Berserker::ShouldGrabBerserkerLeaderTool() {
  if (isLeader || !Realm().isSafe()) return false;
  SetDroppableTarget(FindClosestLeaderTool());
  return bool(droppableTarget);
}

StateMachine::Steps Berserker::GrabDroppableRoutine() {
  const auto distance = [this] { return Bearings::Distance(*this, *droppableTarget); };
  // Someone 50 away waits half a second. The axe may be gone or claimed by then, hence the second
  // check.
  if (droppableTarget) co_yield StateMachine::WaitForSeconds(distance() / kClaimDelayDistance);
  if (!droppableTarget || !droppableTarget->TryFriendlyClaim(object(), kClaimSeconds))
    co_return fsm.GoToState(State::Idle);

  mover->SetGoalNoSkein(droppableTarget->x(), distance() < kWalkToToolRange ? walkSpeed : runSpeed);
  do {
    co_yield StateMachine::WaitForSeconds(1.f);
  } while (mover->movingToGoal() && droppableTarget && droppableTarget->CanBePickedUp(object()));
}

// Fighting

StateMachine::Steps Berserker::RageRoutine() {
  mover->Stop();
  _rage = StartTask(Rage());
  while (_rage) co_yield StateMachine::NextFrame();
  // The enemies may have gone during the rage; then there is neither inspiration nor attack.
  if (!ShouldRage()) co_return;
  character->Inspire(invunerableTime);
  fsm.GoToState(State::Attack);
}

StateMachine::Steps Berserker::AttackRoutine() {
  while (const Ref<SceneObject> enemy = enemyScanner.GetClosest()) {
    mover->SetFacingMode(Mover::FacingMode::Target, enemy);
    if (CanLeapAt(*enemy)) {
      _leap = StartTask(Leap(AimAt(*enemy)));
      while (_leap) co_yield StateMachine::NextFrame();
      // Counted from the landing, not from the take-off.
      nextLeapTime = Time::time() + leapCooldown;
      co_yield StateMachine::WaitForSeconds(attackCooldown);
    } else if (Time::time() > nextAttackTime && Bearings::Distance(*this, *enemy) < hitBox.max().x) {
      mover->Stop();
      Strike();
      co_yield StateMachine::WaitForSeconds(attackCooldown);
    } else {
      mover->SetGoal(enemy, runSpeed);
    }
    co_yield StateMachine::NextFrame();
  }
}

bool Berserker::CanLeapAt(const SceneObject& enemy) const {
  return Time::time() > nextLeapTime && Bearings::Distance(*this, enemy) < leapDistance &&
         SideOf(enemy.x() - x()) == SideOf(worldScale().x);
}

float Berserker::AimAt(const SceneObject& enemy) const {
  const Ref<Rigidbody> body = enemy.GetComponent<Rigidbody>();
  // Leads a moving target by half the leap time: at speed 3 and a leap of 1 second by 1.5, at
  // speed 6 by the cap of 2 instead of 3. Without a body it is taken as standing still.
  return enemy.x() + (body ? std::clamp(body->velocity().x * leapTime / 2.f, -kMaxLead, kMaxLead) : 0.f);
}
