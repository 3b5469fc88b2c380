/*
 * Flies an arrow and settles its first meaningful contact. Collisions and triggers both lead to
 * HitObject, which tries wall, crusher, victim and ground in that order and lets the arrow stick,
 * glance or rebound. Those outcomes all pass through Land, which sets _hasHit and schedules the
 * despawn; from then on further contacts and the turning in flight are ignored. A machine without
 * world authority skips HitObject's work and sets _hasHit in PostRecvStop instead.
 */
#include "units/projectiles/arrow.h"

#include "buildings/walls/wall.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "enemies/units/crusher.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/trail_renderer.h"
#include "net/network_big_boss.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/effects.h"

REFLECT(Arrow, Component) {
  FIELD(hitDamage);
  FIELD(perfectDamageMultiplier);
  FIELD(shouldOrientate);
  FIELD(canBounce);
  FIELD(isFireArrow);
  FIELD(damagePerTick);
  FIELD(damageTicks);
  FIELD(damageDelayTime);
  FIELD(damageDelayOffset);
  FIELD(wallHitSound);
  FIELD(groundHitSound);
  FIELD(waterHitSound);
}

namespace {

// Seconds until a spent arrow is despawned.
constexpr float LingerTime = 2.f;
constexpr float LingerInFleshTime = 0.2f;

constexpr float WallGlanceChance = 0.5f;
// What is left of the velocity.
constexpr float AfterGlance = 0.3f;
constexpr float AfterCrusher = -0.4f;
constexpr float MaxDeflectionSpin = 0.05f;

}  // namespace

void Arrow::OnCreate() {
  _rigidbody = GetComponent<Rigidbody>();
  _collider = GetComponent<Collider>();
  _trail = GetComponent<TrailRenderer>();
  _softSim = GetComponent<NetworkSoftSimulator>();
}

// Undoes what the last flight left behind: Stick makes the body kinematic, Sink switches the
// collider off and Land sets _hasHit.
void Arrow::OnEnable() {
  _rigidbody->setKinematic(false);
  _collider->setEnabled(true);
  _hasHit = false;
  _perfect = false;
  _trail->setEnabled(false);
  if (isFireArrow) EnableTrail();
}

void Arrow::OnLateUpdate() {
  if (_hasHit || !shouldOrientate) return;
  const Vector2 velocity = _rigidbody->velocity();
  // The angle of the velocity in degrees: (3, 3) turns the arrow to 45, and (0, -2) points it
  // straight down at -90.
  setRotation(Mathf::Rad2Deg * std::atan2(velocity.y, velocity.x));
}

void Arrow::PerfectShot() {
  _perfect = true;
  EnableTrail();
}

void Arrow::EnableTrail() {
  // Old points are dropped first, or the trail would still show where the arrow was before.
  _trail->Clear();
  _trail->setEnabled(true);
}

void Arrow::OnCollisionEnter(const Collision& collision) { HitObject(collision.object, true); }
void Arrow::OnTriggerEnter(Ref<Collider> other) { HitObject(other->object(), false); }

// A contact that fits no branch leaves _hasHit unset, so the arrow flies on and may still hit
// something else.
void Arrow::HitObject(Ref<SceneObject> target, bool physicalHit) {
  if (_hasHit || !NetworkBigBoss::HasWorldAuth()) return;
  // Walls count only in a real collision; a wall's trigger falls through to the checks below.
  const Ref<Wall> wall = physicalHit ? target->GetComponentInParent<Wall>() : nullptr;
  const Ref<Crusher> crusher = target->GetComponentInParent<Crusher>();
  const Ref<Damageable> victim = target->GetComponentInParent<Damageable>();

  if (wall) {
    PlayAt(wallHitSound, position());
    // Half the hits on an intact wall glance off. A wall that is not intact holds the arrow every
    // time.
    if (wall->isIntact() && Random::Value() < WallGlanceChance) return Glance(physicalHit);
    Stick(LingerTime);
  } else if (crusher && !crusher->IsStunned) {
    PlayAt(wallHitSound, position());
    // The negative factor throws the arrow back: a velocity of (10, 0) becomes (-4, 0).
    Deflect(AfterCrusher);
    Land(LingerTime);
  } else if (victim && victim->IsDamagedBy(DamageSource::Arrow)) {
    // Read before the damage is dealt, so that the choice below does not depend on what the damage
    // does to the victim.
    const bool isStructure = victim->surface == DamageSurface::Structure;
    Wound(victim);
    if (!isStructure) return Stick(LingerInFleshTime);
    PlayAt(wallHitSound, position());
    Glance(physicalHit);
  } else if (target->CompareTag(Tags::Ground)) {
    PlayAt(groundHitSound, position());
    Stick(LingerTime);
  }
}

void Arrow::Wound(Ref<Damageable> target) {
  if (isFireArrow && target->IsDamagedBy(DamageSource::Fire)) {
    target->ApplyDelayedDamage(damageDelayTime, damageDelayOffset, damagePerTick, damageTicks, object(),
                               DamageSource::Fire, true);
  } else {
    // Also the way for a fire arrow whose target fire cannot hurt. With the default values a
    // perfect shot deals 1 * 2 = 2.
    target->ReceiveDamage(_perfect ? hitDamage * perfectDamageMultiplier : hitDamage, archer, DamageSource::Arrow);
  }
}

// Stops the body here, sends the stop over the network, and only then marks the arrow as spent.
void Arrow::Stick(float despawnDelay) {
  _rigidbody->setKinematic(true);
  _rigidbody->Halt();
  _softSim->SendStop();
  Land(despawnDelay);
}

void Arrow::Glance(bool physicalHit) {
  if (!canBounce) return Stick(LingerTime);
  // A trigger gives no physical response, so the arrow is slowed by hand to 0.3 of its velocity.
  if (!physicalHit) Deflect(AfterGlance);  // After a real collision physics has done it already.
  Land(LingerTime);
}

void Arrow::Deflect(float velocityFactor) {
  _rigidbody->setVelocity(_rigidbody->velocity() * velocityFactor);
  _rigidbody->AddAngularImpulse(Random::Range(-MaxDeflectionSpin, MaxDeflectionSpin) * _rigidbody->mass);
}

void Arrow::Land(float despawnDelay) {
  _hasHit = true;
  Pool::DespawnOrDestroy(object(), despawnDelay);
}

void Arrow::DropInWater() {
  if (NetworkBigBoss::HasWorldAuth()) StartTask(Sink());
}

Task Arrow::Sink() {
  // Without its collider the arrow can drop past the bank and hits nothing on the way down.
  _collider->setEnabled(false);
  co_yield FallIntoRiver(object(), waterHitSound, true);
  Pool::DespawnOrDestroy(object());
}

void Arrow::ReceiveInitialise() {
  // A fire arrow reads no flag, and OnEnable has already given it its trail. Any other arrow
  // expects exactly one byte, which tells whether the shot was perfect; another length is logged
  // and left unread.
  if (isFireArrow) return;
  if (const int length = ByteBuffer::PollDataAvailableLength(); length != 1) {
    Log::Error("Arrow Softsim received incorrect data signature: Expected 1 byte, but received {0}", length);
  } else if (ByteBuffer::ReadBool()) {
    PerfectShot();
  }
}

void Arrow::PostRecvStop() { _hasHit = true; }
