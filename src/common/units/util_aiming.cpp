/*
 * Solves ballistic throws: whether a speed reaches a target, which velocity or direction does, and
 * where the arc runs. The range tests and the angle solver share one discriminant; the sampled
 * points and the collider cast share one parabola. Gravity comes in two forms, a signed y
 * component for those and a positive magnitude for GetProjectileForce, so the two must not be
 * swapped.
 */
#include "common/units/util.h"

#include "common/scene/managers.h"
#include "common/units/component_cacher.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace {

// More segments follow the curve more closely, at one linecast each.
constexpr int kParabolaCastSegments = 5;

/// Negative when no angle reaches the offset. `gravity` is a y component.
float Discriminant(Vector2 offset, float speed, float gravity) {
  // This is the part under the root in the launch angle formula. With speed 10, gravity -10 and a
  // level target 10 away it is 10000 - 10000 = 0, the very limit of reach.
  const float speedSquared = speed * speed;
  return speedSquared * speedSquared + gravity * (2.f * offset.y * speedSquared - gravity * offset.x * offset.x);
}

Vector2 PointOnParabola(Vector2 startForce, float x) {
  // A vertical throw covers no x, so it stays at the launch point instead of dividing by zero.
  const float time = startForce.x != 0.f ? x / startForce.x : 0.f;
  return {x, startForce.y * time + 0.5f * Physics::gravity().y * time * time};
}

}  // namespace

namespace Util {

bool TargetInRange(Ref<SceneObject> source, Ref<SceneObject> target, float maxForce) {
  return Discriminant(target->position() - source->position(), maxForce, Physics::gravity().y) >= 0.f;
}

// The angle is fixed and the speed is solved for. Over level ground, 10 units at 45 degrees under
// gravity 10 need speed 10, or about 7.07 along each axis. The angle must lie between 0 and 90
// degrees.
Vector2 GetProjectileForce(Vector2 shooter, Vector2 target, float initialAngle, float gravity) {
  const float distance = std::abs(target.x - shooter.x);
  if (distance == 0.f) return {0.f, 0.f};
  const float sine = std::sin(initialAngle * Mathf::Deg2Rad);
  const float cosine = std::cos(initialAngle * Mathf::Deg2Rad);
  float reach = 2.f * distance * sine + 2.f * (shooter.y - target.y) * cosine;
  if (reach <= 0.f) reach = 2.f * distance * sine;  // too high for this angle: throw as over level ground
  const float speed = distance * std::sqrt(gravity) * std::sqrt(1.f / cosine) / std::sqrt(reach);
  return {speed * sine * Mathf::Sign(target.x - shooter.x), speed * cosine};
}

bool PredictedTargetInRange(Ref<SceneObject> source, Ref<SceneObject> target, float maxForce, float leadVelocityFactor,
                            float maxLead, float gravity, float launchAngle) {
  Vector2 offset = target->position() - source->position();
  // Only the horizontal part matters here, as it sets the flight time.
  const float throwSpeed = GetProjectileForce(source->position(), target->position(), launchAngle, gravity).x;
  // As the level's cacher first saw the target: a body added to it later is not led.
  const Ref<Rigidbody> body = Managers::Inst()->compCacher->GetCachedComponent<Rigidbody>(target);
  if (body) {
    const float targetSpeed = body->velocity().x;
    // Flight time multiplied by the target's scaled speed; the sign is put back when the capped
    // lead is added.
    const float lead = std::abs(std::abs(offset.x) / throwSpeed * (targetSpeed * leadVelocityFactor));
    // Right overhead, a still target would make the lead 0/0, which no comparison finds in range.
    if (!std::isnan(lead)) offset.x += std::min(maxLead, lead) * Mathf::Sign(targetSpeed);
  }
  return Discriminant(offset, maxForce, Physics::gravity().y) >= 0.f;
}

bool PredictWithinAttackRange(Ref<SceneObject> self, float attackRange, float predictAheadTime,
                              Ref<SceneObject> target) {
  const Ref<Rigidbody> body = target->GetComponent<Rigidbody>();
  if (!body) {
    Log::Error(
        "PredictWithinAttackRange cant be used on Sceneobject: {0} since it has no PhysicsBody2D component, this must "
        "be fixed!",
        target);
    // Without a body the answer is false, even for a target within range.
    return false;
  }
  const float now = target->x() - self->x();
  const float later = now + body->velocity().x * predictAheadTime;
  // The second test catches a target that runs past: from 5 to -4 with range 2, neither end is
  // near enough, but 0 lies between them.
  return std::min(std::abs(now), std::abs(later)) < attackRange || Between(0.f, now, later);
}

bool ComputeTrajectoryAngle(Vector2 target, float force, Vector2& lowShot, Vector2& highShot, float gravity) {
  if (gravity == -1.f) gravity = Physics::gravity().y;
  const float discriminant = Discriminant(target, force, gravity);
  if (discriminant < 0.f) {
    // Straight above or below, the fallback leans to the left.
    lowShot = highShot = {(target.x > 0.f ? 1.f : -1.f) * OneOverSqrtTwo, OneOverSqrtTwo};
    return false;
  }
  // Gravity is negative, so x keeps the target's sign. The smaller root gives the flatter arc.
  lowShot = Mathf::Normalized(Vector2(-gravity * target.x, force * force - std::sqrt(discriminant)));
  highShot = Mathf::Normalized(Vector2(-gravity * target.x, force * force + std::sqrt(discriminant)));
  return true;
}

std::vector<Vector2> PointsOnParabola(Vector2 startForce, Vector2 target, int samples) {
  std::vector<Vector2> points;
  // Starts at 1, so the launch point is left out and the last point has the target's x.
  for (int i = 1; i <= samples; ++i) points.push_back(PointOnParabola(startForce, target.x * i / samples));
  return points;
}

bool ParabolaCast(Vector2 startForce, Vector2 startPosition, Vector2 relativeTarget, LayerMask layerMask) {
  Vector2 from = startPosition;
  for (int i = 1; i <= kParabolaCastSegments; ++i) {
    const Vector2 to = startPosition + PointOnParabola(startForce, relativeTarget.x * i / kParabolaCastSegments);
    if (Physics::Linecast(from, to, layerMask)) return true;
    // Each segment starts where the last one ended, which leaves no gap in the arc.
    from = to;
  }
  return false;
}

}  // namespace Util
