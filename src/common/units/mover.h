#pragma once

#include "common/units/side.h"
#include "routine/events/skein_value.h"
#include "routine/waits/wait.h"

class Animator;
class Rigidbody;

/// How every unit walks: each frame it pushes the body towards a target speed, turns the object to face its way and
/// feeds the animators' "Speed". It never brakes; friction and drag do that.
class Mover : public Component {
 public:
  enum class GoalMode { Off = 0, Position = 1, Object = 2 };
  enum class OffsetMode {
    Distance = 0,   ///< Anywhere within the offset of the goal object will do.
    Formation = 1,  ///< At the offset, mirrored by the goal object's facing.
  };
  enum class FacingMode { Left = -1, Ahead = 0, Right = 1, Target = 2 };

  /// This near to its goal a unit has arrived.
  static constexpr float PositionEpsilon = 0.0625f;
  static inline bool DebugDisableMovement = false;

  // Walking to a goal. The wait ends on arrival, or when the goal is given up.
  Wait SetGoal(float goal, float speed);
  Wait SetGoal(Ref<SceneObject> goal, float speed, float offset = 0.f, OffsetMode offsetMode = OffsetMode::Distance);
  void SetGoalNoSkein(float goal, float speed);
  void SetGoalSpeed(float speed) { _goalSpeed = speed; }
  void SetSpeedToGoal(float moveSpeed) { _moveSpeed = moveSpeed; }
  /// On the ground.
  Vector3 GetGoal() const;
  bool movingToGoal() const { return _movingToGoal.value(); }
  const SkeinValue<bool>& iMovingToGoal() const { return _movingToGoal; }

  // Walking freely, which gives up any goal.
  void SetSpeed(float moveSpeed);
  void SetSpeed(float moveSpeed, int direction);
  void SetSpeed(float moveSpeed, Side direction) { SetSpeed(moveSpeed, static_cast<int>(direction)); }
  void Stop() { SetSpeed(0.f); }
  /// Also takes the body's horizontal velocity away at once.
  void ForceStop();

  float Speed() const { return _moveSpeed; }
  float ActualSpeed() const { return _moveSpeed * _multiplier; }
  float Multiplier() const { return _multiplier; }
  void SetSpeedMultiplier(float multiplier, float timeout);

  /// A longer pause that is running stays.
  void Pause(float timeout) { _pauseTimeout = std::max(_pauseTimeout, timeout); }
  void UnPause() { _pauseTimeout = 0.f; }
  bool isPaused() const { return _pauseTimeout > 0.f; }

  // Facing
  void SetDirection(int direction);
  void SetDirection(Side direction) { SetDirection(static_cast<int>(direction)); }
  Side GetDirection() const { return localScale().x > 0.f ? Side::Right : Side::Left; }
  void SetFacingMode(FacingMode mode, Ref<SceneObject> target = nullptr);

  // Jumping. The x of a velocity is mirrored by the facing.
  void Jump(Vector2 velocity);
  void Jump(Vector2 force, int direction);
  /// Lands at `position`, at the present height, after `jumpTime` seconds.
  void JumpTo(float position, float jumpTime);

  // The animators whose "Speed" it drives; at first the object's own.
  void AddAnimator(Ref<Animator> animator) { _animators.push_back(animator); }
  void FlushAnimators() { _animators.clear(); }
  /// For a unit that the peer moves.
  void PassthroughAnimationOverride(float overrideSpeed);

  /// Units may set their mover up while they are created.
  int activationOrder() const override { return -1; }
  void OnCreate() override;
  void OnUpdate() override;

  /// The distance over which it slows down before its goal.
  float RubberBandDist() const { return _rubberBandDist; }
  void SetRubberBandDist(float distance) { _rubberBandDist = distance; }

  float maxAccelerationPerFrame = 0.f;  ///< For each physics step's worth of time; 0 is no limit.
  bool shouldAvoidAreas = true;
  Ref<SceneObject> escortObject;  ///< An object to stay near.
  float maxDistanceFromEscort = Mathf::Infinity;

  Ref<Rigidbody> rigidbody;
  GoalMode goalMode = GoalMode::Off;
  FacingMode facingMode = FacingMode::Ahead;
  Ref<SceneObject> facingTarget;

 private:
  REFLECTED
  Wait UntilArrival() const;
  void Face(float direction);
  void CountDownTimers();
  void FollowGoalObject();
  bool IsBlocked() const;
  /// Sets the speed, and answers the direction to walk in.
  float SteerToGoal(float facing);
  void Accelerate(float targetVelocity);
  void ApplyFacing(float walkingDirection);

  float _rubberBandDist = 0.75f;
  float _moveSpeed = 0.f;
  float _multiplier = 1.f;
  float _multiplierTimeout = 0.f;
  float _pauseTimeout = 0.f;

  float _goalPosition = 0.f;
  float _goalSpeed = 0.f;
  Ref<SceneObject> _goalObject;
  float _goalOffset = 0.f;
  OffsetMode _goalOffsetMode = OffsetMode::Distance;
  SkeinValue<bool> _movingToGoal{false};

  std::vector<Ref<Animator>> _animators;
};
