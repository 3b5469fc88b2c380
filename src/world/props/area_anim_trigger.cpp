/*
 * Plays a one-time animation when a collider on the Player layer enters, with hasTriggered as the
 * latch; only OnTriggerEnter checks it, so a direct call to TriggerAnim plays regardless.
 */
#include "world/props/area_anim_trigger.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "services/audio/audio_emitter.h"

REFLECT(AreaAnimTrigger, Component) {
  FIELD(hasTriggered);
  FIELD(animator);
  FIELD(triggerName);
  FIELD(boolName);
  FIELD(audioEmitter);
}

void AreaAnimTrigger::OnTriggerEnter(Ref<Collider> other) {
  if (!hasTriggered && other->layer() == LayerMask::NameToLayer("Player")) TriggerAnim();
}

void AreaAnimTrigger::TriggerAnim() {
  animator->SetTrigger(triggerName);
  animator->SetBool(boolName, true);
  hasTriggered = true;
  if (audioEmitter) audioEmitter->Play(position());
}
