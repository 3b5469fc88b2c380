/*
 * Starts the sound on enabling and keeps the emitter that Play returns, so that disabling stops
 * that one and forgets it.
 */
#include "services/audio/simple_audio_emitter_spawner.h"

#include "services/audio/audio_emitter.h"

REFLECT(SimpleAudioEmitterSpawner, Component) { FIELD(audioEmitter); }

void SimpleAudioEmitterSpawner::OnEnable() {
  if (audioEmitter) _spawnedEmitter = audioEmitter->Play(position());
}

void SimpleAudioEmitterSpawner::OnDisable() {
  if (_spawnedEmitter) std::exchange(_spawnedEmitter, nullptr)->Stop();
}
