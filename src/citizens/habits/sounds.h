#pragma once

#include "services/audio/audio_emitter.h"

/// For the sounds that a template may leave out.
namespace Sounds {

inline void PlayAt(Ref<AudioEmitter> sound, const SceneMember& source) {
  if (sound) sound->Play(source.position());
}

inline void PlayAtListener(Ref<AudioEmitter> sound) {
  if (sound) sound->Play();
}

/// Starts a loop and keeps it in `playing`, unless that holds one already.
inline void KeepLooping(Ref<AudioEmitter>& playing, Ref<AudioEmitter> loop, const SceneMember& source) {
  if (loop && !playing) playing = loop->Play(source.position());
}

/// Fades a loop out and forgets it.
inline void FadeOut(Ref<AudioEmitter>& playing, float seconds) {
  if (playing) std::exchange(playing, nullptr)->FadeOut(seconds);
}

}  // namespace Sounds
