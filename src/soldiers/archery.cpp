/*
 * Works out an arrow's flight and sends it off. Loose runs the whole course: it picks the launch
 * point, asks BestShot for the velocity, takes an arrow from the pool, spoils the aim unless the
 * shot is perfect, and lets Launch apply the impulse and inform the peer.
 */
#include "soldiers/archery.h"

#include "common/scene/layers.h"
#include "common/scene/pool.h"
#include "common/units/util.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "net/network_big_boss.h"
#include "net/sync/network_soft_simulator.h"
#include "units/damageable.h"
#include "units/projectiles/arrow.h"

namespace Archery {
namespace {

constexpr float kLeadDistance = 4.f;  // Nearer targets are shot where they stand.
constexpr float kLeadSeconds = 0.5f;
constexpr Vector2 kBowOffset{0.15f, 0.4f};

// The middle of the collider is preferred, as an object's position need not lie at the centre of
// its body.
Vector2 AimPoint(Ref<SceneObject> target) {
  const Ref<Collider> collider = target->GetComponent<Collider>();
  return collider ? collider->bounds().center() : Vector2(target->position());
}

bool IsBlocked(Vector2 velocity, Vector2 from, Vector2 offset) {
  static const LayerMask obstacles = LayerMask::Of(Layers::Obstacles);
  // Straight up or down there is no arc to follow.
  if (offset.x == 0.f) return Physics::Linecast(from, from + offset, obstacles).has_value();
  return Util::ParabolaCast(velocity, from, offset, obstacles);
}

// High enough for the whole arrow to clear the ground.
Vector3 LaunchPoint(const Bow& bow, const SceneObject& shooter, int direction) {
  const float arrowLength = bow.arrowPrefab->GetComponent<BoxCollider>()->size().x;
  return {shooter.x() + kBowOffset.x * static_cast<float>(direction),
          std::max(arrowLength + Util::GroundY, shooter.y() + kBowOffset.y), shooter.z()};
}

}  // namespace

Vector2 BestShot(const Bow& bow, Ref<SceneObject> target, Vector2 arrowPosition) {
  Vector2 offset = AimPoint(target) - arrowPosition;
  const Ref<Rigidbody> body = target->GetComponent<Rigidbody>();
  if (body && std::abs(offset.x) > kLeadDistance) {
    // Aims ahead of a moving target, within limits: at a speed of 3 the lead is 1.5, but a maxLead
    // of 1 cuts it to 1.
    offset.x += std::clamp(body->velocity().x * kLeadSeconds, -bow.maxLead, bow.maxLead);
  }
  Vector2 low, high;
  const bool isInReach = Util::ComputeTrajectoryAngle(offset, bow.maxForce, low, high);
  // The low arc is used if the target is in reach and nothing blocks the way, the high one
  // otherwise. Nothing tells the caller that a target is out of reach, so range has to be tested
  // beforehand.
  return (isInReach && !IsBlocked(low * bow.maxForce, arrowPosition, offset) ? low : high) * bow.maxForce;
}

Vector2 Loose(const Bow& bow, Ref<SceneObject> shooter, Ref<SceneObject> target, int direction, bool perfectShot,
              Ref<SceneObject> parent) {
  const Vector3 start = LaunchPoint(bow, *shooter, direction);
  Vector2 velocity = BestShot(bow, target, start);
  const Ref<Arrow> arrow = Pool::Spawn(bow.arrowPrefab, start);
  arrow->object()->SetParent(parent);
  if (!perfectShot) {
    if (Random::Value() < bow.dropInWaterProbability) arrow->DropInWater();
    // Scales both components alike, so the force varies but the angle doesn't. A maxError of 0.1
    // gives a factor between 0.9 and 1.1.
    velocity *= Random::Range(1.f - bow.maxError, 1.f + bow.maxError);
  }
  Launch(arrow, shooter, velocity, perfectShot);
  return velocity;
}

void Launch(Ref<Arrow> arrow, Ref<SceneObject> shooter, Vector2 impulse, bool perfectShot) {
  arrow->archer = shooter;
  if (perfectShot) arrow->PerfectShot();
  const Ref<Rigidbody> body = arrow->GetComponent<Rigidbody>();
  body->AddImpulse(impulse);
  // The peer is sent the final impulse, error included, so it doesn't roll its own.
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp()) {
    arrow->GetComponent<NetworkSoftSimulator>()->SendLaunch(impulse, body->angularVelocity(), perfectShot);
  }
}

// Accepts an empty reference, which counts as not standing. A target without Damageable does
// count, so things that can't be hurt may still be shot at.
bool IsStanding(Ref<SceneObject> target) {
  if (!target || !target->activeInHierarchy()) return false;
  const Ref<Damageable> health = target->GetComponent<Damageable>();
  return !health || !health->isDead || !health->enabled();
}

}  // namespace Archery
