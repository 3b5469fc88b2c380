/*
 * Decides what a launched boulder does at each contact. HitObject first lets Collide settle the
 * bounce and then Strike deal the damage, and either can call for the boulder to break. Bounces,
 * struck objects and the launching side are kept in the base class and reset by each launch.
 * Impacts are shown locally and also sent through _bounceCall with the same arguments.
 */
#include "units/projectiles/boulder.h"

#include "common/scene/pool.h"
#include "common/scene/pool_helpers.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "units/damageable.h"
#include "units/effects.h"

REFLECT(Boulder, Launchable) { FIELD(maxHitCitizens); }

namespace {

constexpr int MaxBounces = 3;
/// Contacts closer together than this are one bounce.
constexpr double BounceInterval = 0.1;
constexpr double RollInterval = 0.5;
constexpr float StuckHeight = 0.9375f;
constexpr float Lifetime = 30.f;

void SpawnFacing(Ref<PoolSpawner> spawner, Vector3 at, bool right) {
  const Ref<SceneObject> effect = spawner ? spawner->Spawn(at) : nullptr;
  if (effect) effect->setLocalScale({right ? 1.f : -1.f, 1.f, 1.f});
}

}  // namespace

void Boulder::OnEnable() {
  Launchable::OnEnable();
  hasBeenDestroyed = false;
}

void Boulder::OnCollisionStay(const Collision& collision) {
  // One that has stopped hopping before its bounces are used up still has to come to its end.
  if (Time::timeAsDouble() - _lastCollided > RollInterval) OnCollisionEnter(collision);
}

void Boulder::HitObject(Ref<SceneObject> target, bool physicalHit) {
  // The activity check drops contacts that still arrive after Break has despawned the boulder.
  if (_state != State::Launched || _ghost || !activeInHierarchy()) return;
  // Taken before Collide, which may halt the body and so lose the direction.
  const bool right = _rigidbody->velocity().x > 0.f;

  // Contacts at 1.00 and 1.05 seconds count as one bounce, since the second skips Collide.
  // Triggers never use up a bounce.
  const bool shatters = physicalHit && Time::timeAsDouble() - _lastCollided > BounceInterval && Collide(right);
  // A statement of its own, so that the target is struck even when the boulder shatters on it.
  const bool metItsMatch = Strike(target);
  if (shatters || metItsMatch) {
    Break(right);
  } else if (!std::exchange(hasBeenDestroyed, true)) {
    // Only the first contact that it survives starts this countdown; later ones do not extend it.
    Pool::DespawnOrDestroy(object(), Lifetime);
  }
}

bool Boulder::Collide(bool right) {
  _lastCollided = Time::timeAsDouble();
  // A friendly boulder gets three bounces, each keeping 70 to 100 percent of its speed; the fourth
  // contact makes it stick or break. An enemy's skips both branches and breaks at its first.
  if (!_launchedByEnemies && _bounces < MaxBounces) {
    ++_bounces;
    _rigidbody->setVelocity(_rigidbody->velocity() * Random::Range(0.7f, 1.f));
  } else if (!_launchedByEnemies && Random::Value() < StuckProbability) {
    _state = State::Stuck;
    _collider->setTrigger(true);
    // A kinematic body fails DecidesContacts, so a stuck boulder strikes nobody.
    _rigidbody->setKinematic(true);
    _rigidbody->Halt();
    setY(StuckHeight);
    if (_softSim) _softSim->SendStop();
  } else {
    SpawnFacing(dustSpawner, position(), right);
    ShakeCameraAt(position());
    return true;
  }
  ShowImpact(position(), false, right);
  _bounceCall.Send(position(), false, right);
  return false;
}

bool Boulder::Strike(Ref<SceneObject> target) {
  Ref<Damageable> victim = target->GetComponent<Damageable>();
  // Looks one level up and no further.
  if (!victim && target->parent()) victim = target->parent()->GetComponent<Damageable>();
  // Something huge breaks it whenever they meet, even when it may hurt nobody more.
  const bool isHuge = victim && victim->surface == DamageSurface::Huge;

  // The limit counts every object struck, even one without a Damageable. With a limit of 2 the
  // third is spared, and with 0 nobody is hurt.
  if (_launchedByEnemies && std::ssize(_hitObjects) >= maxHitCitizens) return isHuge;
  // The insertion fails for an object already struck, so one launch hurts it once at most.
  if (!_hitObjects.insert(target) || !victim) return isHuge;
  const DamageSource source = _launchedByEnemies ? DamageSource::BoulderEnemy : DamageSource::BoulderFriendly;
  if (victim->IsDamagedBy(source)) victim->ReceiveDamage(hitDamage, object(), source);
  return isHuge;
}

void Boulder::Break(bool right) {
  ShowImpact(position(), true, right);
  _bounceCall.Send(position(), true, right);
  Pool::DespawnOrDestroy(object());
}

void Boulder::ShowImpact(Vector3 at, bool breaks, bool right) {
  SpawnFacing(breaks ? fragmentsSpawner : dustSpawner, at, right);
  PlayAt(breaks ? explosionSound : collisionSound, position());
  ShakeCameraAt(at);
}

void Boulder::LaunchableLandedClientside() {
  ShakeCameraAt(position());
  SpawnFacing(dustSpawner, position(), _rigidbody->velocity().x > 0.f);
}
