/*
 * Catches enemies that stand in the trap and hurts them when its animation says so. The set of
 * enemies is filled by a scan on enabling and then by the trigger hooks, and DealDamage reads it.
 * The first catch sets isActive and sends the activation trigger. Expiry, by timer or by Despawn,
 * merely starts an animation, and the object goes when that animation calls OnAnimDespawn.
 */
#include "buildings/walls/trap.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"

REFLECT(Trap, ManualAttackObject) {
  FIELD(damageAmount);
  FIELD(trapDuration);
  FIELD(idleSound);
  METHOD(DealDamage);
  METHOD(OnActivated);
  METHOD(OnAnimIdle);
  METHOD(OnAnimDespawn);
}

namespace {

constexpr int APActivate = Animator::StringToHash("Activate");
constexpr int APExpire = Animator::StringToHash("Expire");
constexpr float kIdleFadeSeconds = 0.08f;
constexpr int kFirstOverlaps = 32;

// The null test comes first, so callers may pass the result of a failed lookup.
bool IsCaughtBy(Ref<Damageable> damageable) { return damageable && damageable->IsDamagedBy(DamageSource::Trap); }

}  // namespace

void Trap::OnCreate() {
  isActive = false;
  enemies.clear();
  animatorSync = GetComponent<AnimationSync>();
  animator = GetComponent<Animator>();
  if (const Ref<BoxCollider> box = GetComponent<BoxCollider>()) {
    boxColliderRadiusX = box->size().x * 0.5f;
    boxColliderRadiusY = box->size().y * 0.5f;
  }
}

void Trap::OnEnable() {
  // A trap from the pool must not remember the enemies of its last life.
  enemies.clear();
  // The first look takes a box of half the trap's size.
  const Vector2 centre(x(), y());
  // These are half extents of an already halved box: a box 4 wide gives a radius of 2 and a half
  // of 1, so the scan is 2 wide.
  const Vector2 half(boxColliderRadiusX * 0.5f, boxColliderRadiusY * 0.5f);
  // Every collider there, however many: the buffer grows until it has room to spare.
  std::vector<Ref<Collider>> found(kFirstOverlaps);
  int count = 0;
  // A full buffer may have cut the result short, so 32 hits in 32 places lead to another scan with
  // 64. The loop ends when a place is left over.
  while ((count = Physics::OverlapArea(centre - half, centre + half, LayerMask::All(), found)) == std::ssize(found))
    found.resize(found.size() * 2);
  StartTask(Expire(), "Expire");
  // Must come before the loop below, which sets it again if something is already standing here.
  isActive = false;
  for (int index = 0; index < count; ++index) {
    const Ref<Damageable> damageable = found[index] ? found[index]->GetComponent<Damageable>() : nullptr;
    if (!IsCaughtBy(damageable)) continue;
    isActive = true;
    animatorSync->SetAndSendAnimationTrigger(animator, APActivate);
    enemies.insert(damageable);
  }
  if (idleSound) _idleSound = idleSound->Play(position());
}

Task Trap::Expire() {
  co_yield Task::Seconds(trapDuration);
  animatorSync->SetAndSendAnimationTrigger(animator, APExpire);
}

void Trap::OnTriggerEnter(Ref<Collider> other) {
  // Goes through the rigidbody, so an enemy is found from a collider on one of its child objects
  // too. A collider without a body is ignored.
  const Ref<Rigidbody> body = other->attachedRigidbody();
  const Ref<Damageable> damageable = body ? body->GetComponent<Damageable>() : nullptr;
  if (IsCaughtBy(damageable)) Catch(damageable);
}

void Trap::Catch(Ref<Damageable> enemy) {
  // Later enemies join the set without springing the trap again.
  if (!isActive) {
    isActive = true;
    animatorSync->SetAndSendAnimationTrigger(animator, APActivate);
  }
  enemies.insert(enemy);
}

void Trap::OnTriggerExit(Ref<Collider> other) {
  const Ref<Rigidbody> body = other->attachedRigidbody();
  // No check of the damage source is needed here, since erasing something that was not caught
  // changes nothing.
  if (const Ref<Damageable> damageable = body ? body->GetComponent<Damageable>() : nullptr) enemies.erase(damageable);
}

void Trap::DealDamage() {
  // A blow may take an enemy out of the set.
  const std::vector<Ref<Damageable>> caught(enemies.begin(), enemies.end());
  for (const Ref<Damageable>& enemy : caught)
    if (enemy && enemy->activeInHierarchy()) enemy->ReceiveDamage(damageAmount, object(), DamageSource::Trap);
}

void Trap::OnActivated() { animatorSync->SetAndSendAnimationTrigger(animator, APActivate); }

void Trap::Despawn(Ref<SceneObject>) { animatorSync->SetAndSendAnimationTrigger(animator, APExpire); }

void Trap::OnAnimDespawn() {
  // Emptying the handle keeps a later life from fading a sound that it did not start.
  if (_idleSound) std::exchange(_idleSound, nullptr)->FadeOut(kIdleFadeSeconds);
  DespawnImmediately();
}
