/*
 * Starts one endless routine that waits, sets the animator trigger and plays the sound, if there
 * is one, at the object's position.
 */
#include "presentation/sprites/random_animator.h"

#include "engine/animation/animator.h"
#include "routine/routine.h"
#include "services/audio/audio_emitter.h"

REFLECT(RandomAnimator, Component) {
  FIELD(animTriggerName);
  FIELD(timeRange);
  FIELD(splashAudio);
}

void RandomAnimator::OnStart() {
  randomRoutine = Skein::Create<&RandomAnimator::RandomRoutine>(this, {.startNow = true});
}

ROUTINE(RandomAnimator::RandomRoutine);
Routine::Steps RandomAnimator::RandomRoutine() {
  const Ref<Animator> animator = GetComponent<Animator>();
  while (true) {
    // Drawn anew on each round, so the gaps vary; the first trigger comes after a wait too.
    co_yield Wait::For().Seconds(timeRange.Random());
    animator->SetTrigger(animTriggerName);
    if (splashAudio) splashAudio->Play(position());
  }
}
