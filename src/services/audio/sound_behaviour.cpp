/*
 * Starts a sound on entering an animator state and stops the latest one on leaving it. With
 * syncToAnimation, each update also compares loop positions to replay it.
 */
#include "services/audio/sound_behaviour.h"

#include "engine/animation/animator.h"
#include "services/audio/audio_emitter.h"

REFLECT(SoundBehaviour, StateHook) {
  FIELD(clip);
  FIELD(syncToAnimation);
}

void SoundBehaviour::OnStateEnter(Ref<Animator> animator, const AnimatorStateInfo&) {
  if (clip) _emitterInstance = clip->Play(animator->position());
  _normalizedTime = 0.f;
}

void SoundBehaviour::OnStateUpdate(Ref<Animator> animator, const AnimatorStateInfo& state) {
  if (!syncToAnimation) return;
  const float time = Mathf::Repeat(state.normalizedTime, 1.f);
  // Going from 1.95 to 2.05 turns 0.95 into 0.05, and the drop marks a new loop.
  const bool cameRound = std::exchange(_normalizedTime, time) > time;
  if (cameRound && clip) _emitterInstance = clip->Play(animator->position());
}

void SoundBehaviour::OnStateExit(Ref<Animator>, const AnimatorStateInfo&) {
  if (_emitterInstance) _emitterInstance->Stop();
}
