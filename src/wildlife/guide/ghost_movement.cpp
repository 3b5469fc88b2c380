// How the guide moves about the monarch and the hint, and which way it faces.

#include "engine/animation/animator.h"
#include "monarch/player.h"
#include "routine/routine.h"
#include "services/text/localized_text.h"
#include "wildlife/guide/ghost.h"

ROUTINE(Ghost::DefaultMovementRoutine);
ROUTINE(Ghost::HangAroundPlayerMovementRoutine);
ROUTINE(Ghost::ChasePlayerRoutine);

namespace {

constexpr int APSpeed = Animator::StringToHash("Speed");
constexpr int APDirection = Animator::StringToHash("Direction");
constexpr int APDistance = Animator::StringToHash("Distance");

// A roll at or below this leaves the facing alone, so about one frame in ten is a candidate for a
// random turn.
constexpr float LeadingRandChance = 0.9f;
constexpr float StandingSpeed = 0.1f;  // The ghost's own speed below which it counts as still.
constexpr float ReachedChaseTarget = 0.1f;
constexpr float ChaseDelay = 1.f;
constexpr float FlipRest = 5.f;  // Seconds between two random turns.

/// 1 at or above 0, else -1.
float Sign(float value) { return value >= 0.f ? 1.f : -1.f; }

// The clamp keeps a long frame from overshooting: once rate times frame time passes 1, the speed
// lands on its target.
float Lerp(float a, float b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

}  // namespace

// Speed

float Ghost::PlayerVelocity() const {
  // In a pause the frame time is 0, and the quotient is left to the comparisons that read it.
  return _currentPlayer ? (_currentPlayer->x() - _previousPos) / Time::deltaTime() : 0.f;
}

void Ghost::Glide(float offset, float topSpeed, float playerVelocity) {
  // The wanted speed grows with the square of the offset and keeps its sign, so the ghost eases in
  // near its goal. With a top speed of 4, an offset of 0.5 gives 1, and an offset of -2 gives -16,
  // which is clamped to -4.
  const float target = Mathf::Clamp(Sign(offset) * offset * offset * topSpeed, -topSpeed, topSpeed);
  float rate = acceleration;
  // Falling behind a monarch who goes the same way, it hurries.
  const bool sameWay = playerVelocity != 0.f && Sign(playerVelocity) == Sign(_currentSpeed);
  if (sameWay && std::abs(_currentSpeed) < std::abs(playerVelocity)) rate *= 2.f;
  const float frame = Time::deltaTime();
  _currentSpeed = Lerp(_currentSpeed, target, rate * frame);
  Vector3 at = position();
  at.x += _currentSpeed * frame;
  setPosition(at);
}

// The movements

Routine::Steps Ghost::DefaultMovementRoutine() {
  // Never reset while the routine runs: a ghost that has once reached the hint keeps its place
  // under StayAtTrigger, however far the monarch wanders.
  bool reachedGoal = false;
  while (CurrentHintData()) {
    const Ref<Player> monarch = _currentPlayer;
    if (!monarch) {
      co_yield Wait::ForUpdate;
      continue;
    }
    const Ref<GhostHintData> hint = CurrentHintData();
    const float p = monarch->x();
    const float g = x();
    const float hintX = CurrentHintPosition();
    _currentOrientation = OrientationStyle::orientateToGoal;

    // The goal lies goalDist from the hint on the monarch's side. With the hint at 10 and a
    // goalDist of 1, a monarch at 4 gives 9 and one at 15 gives 11.
    const float goalOffset = (p < hintX ? hintX - goalDist : hintX + goalDist) - g;
    float offset = 0.f;
    const bool stays = reachedGoal && hint->ghostMovementStyle == GhostMovementStyle::StayAtTrigger;
    if (std::abs(hintX - p) < maxPlayerDist || stays) {
      reachedGoal = true;
      _currentOrientation = OrientationStyle::orientateRandomly;
      offset = goalOffset;
    } else {
      // The ghost leads from minPlayerDist ahead of the monarch, and the gap is measured in that
      // same unit, so one minPlayerDist of lag already asks for full speed. For a monarch at 4
      // facing right, a ghost at 2 and a minPlayerDist of 2, the offset is 2.
      offset = (p + _currentDirection * minPlayerDist - g) / minPlayerDist;
    }

    const float playerVelocity = PlayerVelocity();
    Glide(offset, moveSpeed, playerVelocity);
    // Near the goal the random facing set above stands. Otherwise the ghost faces the monarch
    // while it moves towards them, and looks to the goal when it leads. If it stands still with
    // both on one side, the random style usually turns it to the monarch without a roll.
    if (_currentOrientation != OrientationStyle::orientateRandomly) {
      const bool towardsPlayer = Sign(p - g) == Sign(_currentSpeed);
      if (std::abs(_currentSpeed) > StandingSpeed && towardsPlayer) {
        _currentOrientation = OrientationStyle::orientateToPlayer;
      } else if (Sign(p - g) == Sign(hintX - g) && std::abs(_currentSpeed) <= StandingSpeed) {
        _currentOrientation = OrientationStyle::orientateRandomly;
      } else {
        _currentOrientation = OrientationStyle::orientateToGoal;
      }
    }

    // A moving monarch is led the way they face. One who has stood longer than the threshold is
    // led towards the goal instead, so the ghost goes ahead to show the way.
    if (std::abs(playerVelocity) > movementThreshold) {
      _timeStationary = 0.f;
      _currentDirection = Sign(monarch->localScale().x);
    } else {
      _timeStationary += Time::deltaTime();
      if (_timeStationary > stationaryTimeThreshold) _currentDirection = Sign(goalOffset);
    }
    Orientate(LeadingRandChance);

    _animator->SetFloat(APDistance, std::abs(hintX - g));
    _animator->SetFloat(APSpeed, std::abs(_currentSpeed));
    // Multiplying by the facing makes this positive when the hint is in front of the ghost: 3 to
    // the left while facing left is -3 times -1, so 3.
    _animator->SetFloat(APDirection, (hintX - g) * localScale().x);
    // Stored last, because PlayerVelocity has to compare this frame's position with that of the
    // frame before.
    _previousPos = p;
    co_yield Wait::ForUpdate;
  }
}

Routine::Steps Ghost::HangAroundPlayerMovementRoutine() {
  // Taken once, so the ghost does not change sides each time the monarch turns round.
  const float direction = _currentPlayer ? Sign(_currentPlayer->worldScale().x) : 1.f;
  while (CurrentHintData()) {
    if (const Ref<Player> monarch = _currentPlayer) {
      _currentOrientation = OrientationStyle::orientateToPlayer;
      Glide((monarch->x() + direction + 1.f - x()) / minPlayerDist, moveSpeed, PlayerVelocity());
      Orientate(LeadingRandChance);
    }
    co_yield Wait::ForUpdate;
  }
}

Routine::Steps Ghost::ChasePlayerRoutine() {
  co_yield Wait::For().Seconds(ChaseDelay);
  // Starts at the largest value so that the first test cannot count as having arrived.
  float lastDistance = Mathf::MaxValue;
  while (true) {
    // The distance was measured before the last glide, so arrival is noticed one frame later. The
    // routine ends in the same way when the hint goes.
    if (!CurrentHintData() || lastDistance <= ReachedChaseTarget) {
      Log::Info("Reached target");
      co_return;
    }
    if (const Ref<Player> monarch = _currentPlayer) {
      _currentOrientation = OrientationStyle::orientateToPlayer;
      lastDistance = std::abs(monarch->x() - x());
      // Sign gives 1 or -1, whose square is 1, so the chase asks for full speed at any distance.
      // The velocity of 0 turns off the doubled acceleration of Glide.
      Glide(Sign(monarch->x() - x()), moveSpeedChase, 0.f);
      Orientate(LeadingRandChance);
    }
    co_yield Wait::ForUpdate;
  }
}

// Facing

void Ghost::Orientate(float randChance) {
  switch (_currentOrientation) {
    case OrientationStyle::orientateToCentre: OrientateToGoal(0.f); break;
    case OrientationStyle::orientateToGoal: OrientateToTrigger(); break;
    case OrientationStyle::orientateToPlayer: OrientateToPlayer(); break;
    case OrientationStyle::orientateRandomly: OrientateRandomly(randChance); break;
  }
}

void Ghost::OrientateToPlayer() {
  // With no monarch the ghost keeps the way it faces.
  if (_currentPlayer) OrientateToGoal(_currentPlayer->x());
}

void Ghost::OrientateRandomly(float randChance) {
  const float roll = Random::Value();
  const float towardsPlayer = _currentPlayer ? _currentPlayer->x() - x() : 0.f;
  // With the monarch and the hint on the same side there is nothing to choose, and no roll or rest
  // applies. A missing monarch counts as being on the right.
  if (Sign(towardsPlayer) == Sign(CurrentHintPosition() - x())) return OrientateToPlayer();
  const float now = Time::timeSinceSceneLoad();
  // Both limits must be passed: a high roll, and more than 5 seconds since the last turn. After a
  // turn at 20 seconds the next can come only after 25.
  if (roll <= randChance || now <= _timeOfLastFlip + FlipRest) return;
  // Set before the side is picked, so a choice that leaves the ghost facing the same way starts
  // the rest too.
  _timeOfLastFlip = now;
  if (Random::Value() > 0.5f) {
    OrientateToPlayer();
  } else {
    OrientateToTrigger();
  }
}

// The x scale becomes exactly 1 or -1, whatever its size was, and a direction of 0 counts as
// right. The text above the ghost takes all three values from the ghost.
void Ghost::SetScale(float dir) {
  const Vector3 scale = localScale();
  setLocalScale({Sign(dir), scale.y, scale.z});
  if (beckonText) beckonText->setLocalScale({Sign(dir), scale.y, scale.z});
}
