/*
 * Shoves every live pushable enemy found in a box, with a strength that depends on distance and on
 * elapsed time. Physics steps and animation events both end in DoPush, which keeps a cooldown for
 * each object and asks StrengthAt for the scale. Only the host's side pushes.
 */
#include "enemies/pushable_pusher.h"

#include "common/scene/layers.h"
#include "enemies/pushable.h"
#include "engine/physics/physics.h"
#include "flow/program_director.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/effects.h"

REFLECT(PushablePusher, Component) {
  FIELD(hitBox);
  FIELD(onlyPushOnAnimEvent);
  FIELD(activeTime);
  FIELD(perObjectPushCooldown);
  FIELD(pushVelocityX);
  FIELD(pushVelocityY);
  FIELD(normalizedPushVelocityByDistance);
  FIELD(normalizedPushVelocityOverActiveTime);
  FIELD(pushSound);
  METHOD(OnAnimPushablePusherPush);
}

void PushablePusher::OnEnable() {
  // A client's pusher stays off, and so does one that only its animation's events drive: those reach it all the same.
  if (ProgramDirector::IsClient() || onlyPushOnAnimEvent) return setEnabled(false);
  pushedObjects.clear();
  deactivateTime = Time::time() + activeTime;
}

void PushablePusher::OnFixedUpdate() {
  // With a time limit the component stays enabled after it runs out, but no longer pushes.
  if (activeTime <= 0.f || Time::time() <= deactivateTime) DoPush(1.f);
}

void PushablePusher::OnAnimPushablePusherPush(float normalizedAmount) {
  if (!ProgramDirector::IsClient()) DoPush(normalizedAmount);
}

void PushablePusher::DoPush(float normalizedAmount) {
  std::array<Ref<Collider>, 50> found;
  const int count =
      Physics::OverlapArea(TransformPoint(Vector3(hitBox.min(), 0.f)), TransformPoint(Vector3(hitBox.max(), 0.f)),
                           LayerMask::Of(Layers::Enemies), found);
  for (const Ref<Collider>& collider : std::span(found).first(count)) {
    const Ref<IPushable> pushable = collider->GetComponent<IPushable>();
    if (!pushable) continue;
    // An object met for the first time gets an entry of zero, so its first push is not held back.
    float& nextPushTime = pushedObjects[collider->object()];
    if (Time::time() < nextPushTime) continue;
    nextPushTime = Time::time() + perObjectPushCooldown;
    const Ref<Damageable> damageable = collider->GetComponent<Damageable>();
    if (damageable && damageable->isDead) continue;

    // The sign of the world scale turns the push to the side that the pusher faces.
    const float sideways = pushVelocityX.Random() * Mathf::Sign(worldScale().x);
    pushable->OnPush(Vector2(sideways, pushVelocityY.Random()) * StrengthAt(collider->x()) * normalizedAmount);
    PlayAt(pushSound, position());
  }
}

float PushablePusher::StrengthAt(float targetX) const {
  // Distance is measured in box widths: a target 1 unit away from a box 4 wide reads the curve at
  // 0.25.
  const float strength =
      normalizedPushVelocityByDistance.Evaluate(Mathf::Clamp01(std::abs(x() - targetX) / hitBox.width));
  if (activeTime <= 0.f) return strength;
  // Runs from 0 at the enabling to 1 at deactivateTime.
  const float progress = 1.f - Mathf::Clamp01((deactivateTime - Time::time()) / activeTime);
  return strength * normalizedPushVelocityOverActiveTime.Evaluate(progress);
}
