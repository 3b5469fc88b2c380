/*
 * Flies a ballista's shot and settles what it strikes. Launch frees the body and pushes it,
 * OnLateUpdate keeps the nose along the velocity, and trigger contacts reach HitObject, which
 * deals damage on the host and calls Stick at a solid surface. The _stuck flag ties these
 * together: while it is set, contacts and turning are ignored. Without world authority the bolt
 * starts held, and ReceiveInitialise and PostRecvStop mark the start and end of its flight.
 */
#include "buildings/siege/bolt.h"

#include "buildings/walls/barrier.h"
#include "buildings/walls/wall.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/trail_renderer.h"
#include "net/network_big_boss.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "world/world.h"

REFLECT(Bolt, Component) {
  FIELD(damage);
  FIELD(maxHits);
  FIELD(impactSound);
}

namespace {

// A bolt left in a wall or the ground goes after this long.
constexpr float kStuckSeconds = 10.f;

bool ShouldSend() { return NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp(); }

}  // namespace

void Bolt::OnCreate() {
  _rigidbody = GetComponent<Rigidbody>();
  _collider = GetComponent<Collider>();
  _trail = GetComponentInChildren<TrailRenderer>(true);
  softsimComp = GetComponent<NetworkSoftSimulator>();
}

void Bolt::OnEnable() {
  if (!NetworkBigBoss::HasWorldAuth()) Hold();
  if (_trail) {
    _trail->Clear();
    _trail->emitting = false;
  }
}

void Bolt::Hold() {
  _stuck = true;
  _rigidbody->setKinematic(true);
  _collider->setEnabled(false);
}

void Bolt::Launch() {
  // The bolt comes back through the pool with its old list, and a target struck in an earlier
  // flight would otherwise take no damage in this one.
  _hitObjects.clear();
  // Along its own length as it lies in the groove, which a ballista facing left mirrors.
  const Vector3 along = TransformPoint(Vector3(1.f, 0.f, 0.f)) - position();
  const Vector2 direction = Mathf::Normalized(Vector2(along.x, along.y));
  _stuck = false;
  _rigidbody->setKinematic(false);
  _collider->setEnabled(true);
  setLocalScale(Vector3(1.f));
  // Scaling by mass makes the change in speed equal shootForce whatever the body weighs, so the
  // peer can be sent shootForce * direction as it stands.
  _rigidbody->AddImpulse(shootForce * direction * _rigidbody->mass);
  if (ShouldSend() && softsimComp) softsimComp->SendLaunch(shootForce * direction, 0.f, rotation());
  object()->SetParent(Managers::Inst()->world->gameLayer);
  if (_trail) _trail->emitting = true;
}

void Bolt::OnLateUpdate() {
  if (_stuck) return;
  const Vector2 velocity = _rigidbody->velocity();
  // At zero velocity atan2 gives 0, which would snap the bolt level, so it keeps its last angle.
  if (velocity != Vector2(0.f)) setRotation(std::atan2(velocity.y, velocity.x) * Mathf::Rad2Deg);
  setLocalScale(Vector3(1.f));
}

void Bolt::HitObject(Ref<Collider> collider) {
  if (_stuck || !collider) return;
  const Ref<SceneObject> target = collider->object();
  // insert fails for an object already struck, so one with several colliders is hurt once. Each
  // new object uses up a place, damageable or not: with maxHits at 8, a ninth takes no damage but
  // can still stop the bolt.
  if (NetworkBigBoss::HasWorldAuth() && std::ssize(_hitObjects) < maxHits && _hitObjects.insert(target)) {
    const Ref<Damageable> damageable = target->GetComponent<Damageable>();
    if (damageable && damageable->IsDamagedBy(DamageSource::Bolt)) {
      if (impactSound) impactSound->Play(position());
      damageable->ReceiveDamage(damage, object(), DamageSource::Bolt);
    }
  }
  const bool solid = collider->GetComponentInParent<Wall>(true) || collider->GetComponentInParent<Barrier>(true) ||
                     target->layer() == LayerMask::NameToLayer("Obstacles") || target->CompareTag("Ground");
  if (solid) Stick();
}

void Bolt::Stick() {
  _stuck = true;
  _rigidbody->setKinematic(true);
  _rigidbody->setVelocity({0.f, 0.f});
  _rigidbody->setAngularVelocity(0.f);
  _collider->setEnabled(false);
  if (impactSound) impactSound->Play(position());
  if (NetworkBigBoss::HasWorldAuth()) Pool::Despawn(object(), kStuckSeconds);
}

void Bolt::ReceiveInitialise() {
  setRotation(ByteBuffer::ReadFloat());
  object()->SetParent(Managers::Inst()->world->gameLayer);
  _stuck = false;
  _collider->setEnabled(true);
}

void Bolt::PostRecvStop() {
  // A local contact may have stuck it already and played the sound, so it plays here only if the
  // stop arrives first.
  if (!_stuck && impactSound) impactSound->Play(position());
  _stuck = true;
  _rigidbody->setKinematic(true);
  _rigidbody->setVelocity({0.f, 0.f});
  _rigidbody->setAngularVelocity(0.f);
  _collider->setEnabled(false);
}
