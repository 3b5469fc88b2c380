/*
 * Turns walking orders into horizontal velocity, facing and animation speed. Goals and speeds are
 * stored when given, and OnUpdate carries them out: it counts down timers, follows a goal object,
 * picks a speed and direction, accelerates, turns the object and feeds the animators. The flag
 * _movingToGoal ties this to waiting routines. Clearing it resumes them on the spot, and they may
 * give new orders or end the unit, so state must be read afresh after that.
 */
#include "common/units/mover.h"

#include "citizens/move_block_manager.h"
#include "common/scene/managers.h"
#include "common/units/util.h"
#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "routine/waits/wait_builders.h"

ENUM_NAMES(Mover::GoalMode, Off, Position, Object);
ENUM_NAMES(Mover::OffsetMode, Distance, Formation);
ENUM_NAMES(Mover::FacingMode, Left, Ahead, Right, Target);

REFLECT(Mover, Component) {
  FIELD(maxAccelerationPerFrame);
  FIELD(_rubberBandDist);
  FIELD(shouldAvoidAreas);
  FIELD(escortObject);
  FIELD(maxDistanceFromEscort);
  FIELD(facingMode);
}

namespace {

constexpr int APSpeed = Animator::StringToHash("Speed");
constexpr float kArrivalSpeedShare = 0.4f;
constexpr float kAvoidanceLookAhead = 0.1f;

}  // namespace

void Mover::OnCreate() {
  rigidbody = GetComponent<Rigidbody>();
  _animators.insert(_animators.begin(), GetComponent<Animator>());
  _movingToGoal.name = name() + " Moving To Goal";
}

Wait Mover::SetGoal(float goal, float speed) {
  SetGoalNoSkein(goal, speed);
  return UntilArrival();
}

Wait Mover::SetGoal(Ref<SceneObject> goal, float speed, float offset, OffsetMode offsetMode) {
  goalMode = GoalMode::Object;
  _goalObject = goal;
  _goalSpeed = speed;
  _goalOffset = offset;
  _goalOffsetMode = offsetMode;
  _movingToGoal.setValue(true);
  return UntilArrival();
}

void Mover::SetGoalNoSkein(float goal, float speed) {
  goalMode = GoalMode::Position;
  _goalPosition = goal;
  _goalSpeed = speed;
  _goalObject = nullptr;
  _movingToGoal.setValue(true);
}

// A new goal given on the way leaves the flag true, so earlier waits last until the newest goal is
// reached or given up.
Wait Mover::UntilArrival() const { return Wait::Until().False(_movingToGoal, {.allowPreMetLater = true}); }

Vector3 Mover::GetGoal() const { return {_goalPosition, Util::GroundY, 0.f}; }

// Whoever waits for the goal runs inside setValue and may give new orders, so that comes last.
void Mover::SetSpeed(float moveSpeed) {
  goalMode = GoalMode::Off;
  _moveSpeed = moveSpeed;
  _movingToGoal.setValue(false);
}

void Mover::SetSpeed(float moveSpeed, int direction) {
  Face(static_cast<float>(direction));
  SetSpeed(moveSpeed);
}

void Mover::ForceStop() {
  rigidbody->setVelocity({0.f, rigidbody->velocity().y});
  Stop();
}

void Mover::SetSpeedMultiplier(float multiplier, float timeout) {
  _multiplier = multiplier;
  _multiplierTimeout = timeout;
}

void Mover::SetDirection(int direction) {
  if (direction != 1 && direction != -1) {
    Log::Error("Direction must be set to 1 or -1, and not ({0}) as on {1}. This must be fixed!", direction, name());
  }
  Face(static_cast<float>(direction));
}

void Mover::Face(float direction) {
  const Vector3 scale(direction, 1.f, 1.f);
  if (localScale() != scale) setLocalScale(scale);
}

void Mover::SetFacingMode(FacingMode mode, Ref<SceneObject> target) {
  facingMode = mode;
  facingTarget = mode == FacingMode::Target ? target : nullptr;
}

void Mover::Jump(Vector2 velocity) { rigidbody->setVelocity({velocity.x * localScale().x, velocity.y}); }

void Mover::Jump(Vector2 force, int direction) {
  Face(static_cast<float>(direction));
  Jump(force);
}

void Mover::JumpTo(float position, float jumpTime) {
  const float gravity = Physics::gravity().y * rigidbody->gravityScale;
  // The upward speed is what gravity takes away in half the jump. With gravity at -10 and a
  // jumpTime of 1, a jump from x = 2 to 6 starts at (4, 5). jumpTime must be above 0.
  rigidbody->setVelocity({(position - x()) / jumpTime, -0.5f * gravity * jumpTime});
}

void Mover::PassthroughAnimationOverride(float overrideSpeed) {
  for (const Ref<Animator>& animator : _animators) {
    if (animator) animator->SetFloat(APSpeed, overrideSpeed);
  }
}

void Mover::OnUpdate() {
  // This comes before the pause check, because a pause that held up its own timer would never end.
  CountDownTimers();
  if (isPaused()) return PassthroughAnimationOverride(0.f);

  if (goalMode == GoalMode::Object) FollowGoalObject();
  float facing = Mathf::Sign(localScale().x);
  // A block leaves the goal and its flag alone, so waits go on and steering resumes once the way
  // is clear. A unit walking freely loses its speed until it gets a new order.
  if (IsBlocked()) {
    _moveSpeed = 0.f;
  } else if (goalMode != GoalMode::Off) {
    facing = SteerToGoal(facing);
  }
  if (!Ref(this) || !isActiveAndEnabled()) return;  // its arrival has ended the unit

  Accelerate(facing * ActualSpeed());
  ApplyFacing(facing);
  PassthroughAnimationOverride(std::abs(rigidbody->velocity().x));
}

void Mover::CountDownTimers() {
  if (_pauseTimeout > 0.f) _pauseTimeout -= Time::deltaTime();
  // The frame that uses up the timeout still walks at the multiplied speed, and the next one
  // resets it. A multiplier given with a timeout of 0 is reset before it moves the body.
  if (_multiplierTimeout > 0.f) {
    _multiplierTimeout -= Time::deltaTime();
  } else {
    _multiplier = 1.f;
  }
}

void Mover::FollowGoalObject() {
  if (!_goalObject || !_goalObject->activeInHierarchy()) {
    goalMode = GoalMode::Off;  // it walks on at its last speed
    return _movingToGoal.setValue(false);
  }
  const float target = _goalObject->x();
  // With the goal object at 10 and an offset of 3, a unit at 2 makes for 7 in Distance mode, and
  // one already between 7 and 13 has its own position as goal. In Formation the goal is 13, or 7
  // if the object's x scale is -1.
  _goalPosition = _goalOffsetMode == OffsetMode::Distance
                      ? Mathf::Clamp(x(), target - _goalOffset, target + _goalOffset)
                      : target + _goalOffset * _goalObject->localScale().x;
  if (escortObject && std::abs(escortObject->x() - x()) > maxDistanceFromEscort) {
    // A unit too far from its escort makes for the end of the allowed span on its goal's side. At
    // 0, with the escort at -6, a limit of 5 and a goal at 10, it heads for -1.
    _goalPosition = escortObject->x() + Mathf::Sign(_goalPosition - x()) * maxDistanceFromEscort;
  }
}

bool Mover::IsBlocked() const {
  if (!shouldAvoidAreas || !Managers::InstExists()) return false;
  const Ref<MoveBlockManager> blockers = Managers::Inst()->moveBlockers;
  return blockers && blockers->IsPathBlocked(x(), x() + Mathf::Sign(rigidbody->velocity().x) * kAvoidanceLookAhead);
}

float Mover::SteerToGoal(float facing) {
  float distance = std::abs(x() - _goalPosition);
  if (escortObject) distance = std::min(distance, std::abs(escortObject->x() - x()));
  if (distance > PositionEpsilon) {
    // The speed falls towards a share of the goal speed rather than to 0, which lets the unit
    // close the last gap. With a goal speed of 2 and the default distance of 0.75, it is 1.4 at
    // 0.375 from the goal.
    _moveSpeed = Mathf::Lerp(kArrivalSpeedShare * _goalSpeed, _goalSpeed, distance / _rubberBandDist);
    return _goalPosition > x() ? 1.f : -1.f;
  }
  // Cleared before the flag, since a resumed routine may set a new speed that clearing afterwards
  // would wipe out.
  _moveSpeed = 0.f;
  // Arrival keeps goalMode, so a unit whose goal object moves off walks after it again, with the
  // flag still false.
  if (!movingToGoal()) return facing;
  _movingToGoal.setValue(false);
  return Mathf::Sign(localScale().x);  // the routine that has just resumed may have turned it
}

void Mover::Accelerate(float targetVelocity) {
  const Vector2 velocity = rigidbody->velocity();
  // A body already faster than its target in the same direction is left alone: at 5 with a target
  // of 2 it keeps 5, while at -1 it is pushed. A target of 0 pushes nothing.
  const bool isSlower =
      targetVelocity > 0.f ? velocity.x < targetVelocity : targetVelocity < 0.f && velocity.x > targetVelocity;
  if (!isSlower || DebugDisableMovement) return;
  // Scaled by frame time so that the gain per second does not depend on the frame rate: a limit of
  // 0.5 becomes 1 in a frame two physics steps long.
  const float limit = maxAccelerationPerFrame * (Time::deltaTime() / Time::fixedDeltaTime());
  if (limit > 0.f) targetVelocity = Mathf::MoveTowards(velocity.x, targetVelocity, limit);
  rigidbody->setVelocity({targetVelocity, velocity.y});
}

void Mover::ApplyFacing(float walkingDirection) {
  // A target that is gone turns the mode to Ahead for good, before the switch can use the empty
  // reference.
  if (facingMode == FacingMode::Target && !facingTarget) facingMode = FacingMode::Ahead;
  switch (facingMode) {
    case FacingMode::Ahead: return Face(walkingDirection);
    case FacingMode::Left: return Face(-1.f);
    case FacingMode::Right: return Face(1.f);
    case FacingMode::Target: {
      const float offset = facingTarget->localPosition().x - localPosition().x;
      return Face(Mathf::Sign(offset != 0.f ? offset : localScale().x));
    }
  }
}
