#pragma once

#include "engine/animation/state_hook.h"
#include "engine/engine.h"

class AudioEmitter;

/// Plays a sound for as long as an animator is in the state that carries this hook.
class SoundBehaviour : public StateHook {
 public:
  Ref<AudioEmitter> clip;
  /// Plays it again each time the state loops.
  bool syncToAnimation = false;

  void OnStateEnter(Ref<Animator> animator, const AnimatorStateInfo&) override;
  void OnStateUpdate(Ref<Animator> animator, const AnimatorStateInfo& state) override;
  void OnStateExit(Ref<Animator>, const AnimatorStateInfo&) override;

 private:
  Ref<AudioEmitter> _emitterInstance;
  float _normalizedTime = 0.f;
};
