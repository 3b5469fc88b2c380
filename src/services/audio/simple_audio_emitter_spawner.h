#pragma once

#include "engine/engine.h"

class AudioEmitter;

/// Plays a sound at its object for as long as it is enabled.
class SimpleAudioEmitterSpawner : public Component {
 public:
  Ref<AudioEmitter> audioEmitter;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<AudioEmitter> _spawnedEmitter;
};
