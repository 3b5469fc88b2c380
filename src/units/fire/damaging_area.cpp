/*
 * Runs a patch of fire from enabling to despawn. Each enabling clears the last life's victims and
 * starts the lifetime routine, while trigger contacts add new victims. The fire ends when its time
 * is up or when Despawn is called, and both paths release the victims, play the end animation if
 * there is an animator and fade the sound.
 */
#include "units/fire/damaging_area.h"

#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"
#include "units/effects.h"
#include "units/fire/ignitable.h"

REFLECT(DamagingArea, ManualAttackObject) {
  FIELD(damagePerTick);
  FIELD(damageTicks);
  FIELD(damageDelayOffset);
  FIELD(damageDelayTime);
  FIELD(lifetime);
  FIELD(animatorEndString);
  FIELD(animatorFadeLength);
  FIELD(audio);
  FIELD(fadeAudioOnEnd);
  FIELD(endActiveDamageOnEnd);
}

REFLECT(DamagingAreaDespawnerArea, Component) {}

namespace {
constexpr float AudioFadeTime = 0.8f;
}

void DamagingArea::OnCreate() {
  _animator = GetComponent<Animator>();
  _lifetimeRoutine = Skein::Create<&DamagingArea::LifetimeLoop>(this);
}

void DamagingArea::OnEnable() {
  // An end trigger left over from an earlier life would otherwise close the new fire's animation
  // at once.
  if (_animator) _animator->ResetTrigger(animatorEndString);
  _damageTargets.clear();
  // The lifetime is counted afresh from here even if the routine is still running.
  _lifetimeRoutine->Start({.resetIfStarted = true});
  audioEmitter = PlayAt(audio, position());
}

void DamagingArea::OnDisable() {
  ManualAttackObject::OnDisable();
  FadeAudio();
  _lifetimeRoutine->Stop();
}

ROUTINE(DamagingArea::LifetimeLoop);
Routine::Steps DamagingArea::LifetimeLoop() {
  co_yield Wait::For().Seconds(lifetime);
  // Victims are let go before the end animation, so they do not burn on through
  // animatorFadeLength.
  ReleaseTargets();
  if (_animator) {
    _animator->SetTrigger(animatorEndString);
    co_yield Wait::For().Seconds(animatorFadeLength);
  }
  FadeAudio();
  // Elsewhere the routine simply ends here, and the object waits for the host to remove it.
  if (NetworkBigBoss::HasWorldAuth()) DespawnImmediately();
}

void DamagingArea::Despawn(Ref<SceneObject>) {
  ReleaseTargets();
  if (_animator && activeInHierarchy()) StartTask(DespawnAfterFade());
  FadeAudio();
}

Task DamagingArea::DespawnAfterFade() {
  _animator->SetTrigger(animatorEndString);
  co_yield Task::Seconds(animatorFadeLength);
  DespawnImmediately();
}

void DamagingArea::ReleaseTargets() {
  if (!endActiveDamageOnEnd) return;
  for (const Ref<Damageable>& target : _damageTargets) {
    // A victim may have gone since it was lit, hence the check.
    if (target) target->EndContinualDamage(object());
  }
}

void DamagingArea::FadeAudio() {
  // Can run twice in one ending, from the routine and again from OnDisable; the second call finds
  // the handle already cleared.
  if (fadeAudioOnEnd) FadeAndForget(audioEmitter, AudioFadeTime);
}

/// On a client too, where the delayed damage only makes the unit look as if it burns.
void DamagingArea::OnTriggerEnter(Ref<Collider> other) {
  const Ref<Rigidbody> body = other->attachedRigidbody();
  if (!body) return;
  const Ref<Damageable> target = body->GetComponent<Damageable>();
  const Ref<Ignitable> ignitable = other->GetComponentInParent<Ignitable>();
  // A unit that is already burning is turned away, so overlapping fires do not stack their damage
  // on it.
  if (!target || !target->IsDamagedBy(DamageSource::Fire) || !ignitable || ignitable->IsBurning) return;

  target->ApplyDelayedDamage(damageDelayTime, damageDelayOffset, damagePerTick, damageTicks, object(),
                             DamageSource::Fire, true);
  _damageTargets.insert(target);
  // The set is emptied only in OnEnable, so its size counts the different victims of one life:
  // three units lit one after another give 3, even if the first has stopped burning.
  Managers::Inst()->stats->SetMax(Stat::MaxFireBarrelVictims, int(_damageTargets.size()));
}

void DamagingAreaDespawnerArea::OnTriggerEnter(Ref<Collider> other) {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  if (const Ref<DamagingArea> area = other->GetComponent<DamagingArea>()) area->Despawn(nullptr);
}
