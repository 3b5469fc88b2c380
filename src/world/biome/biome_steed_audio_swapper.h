#pragma once

#include "engine/engine.h"

class AudioEmitter;

/// Gives its steed another voice in one biome. Each setting replaces the steed's field of the same name.
class BiomeSteedAudioSwapper : public Component {
 public:
  /// Copies these sounds onto the steed.
  void SwapAudio();
  void OnEnable() override;

  std::string biomeToSwapOn;  ///< The name of the biome's asset.

  Ref<AudioEmitter> walkSound, walkSoundSoft, walkSoundFree, walkMovementSound, walkExtraSound, walkVOSound;
  Ref<AudioEmitter> gallopSound, gallopMovementSound, gallopExtraSound, gallopVOSound;
  Ref<AudioEmitter> puffSound, rearSound, rearFeetSound, eatSound, headshakeSound, abilitySound;
  Ref<AudioEmitter> idleMovementSound, idleVOSound;
  float walkVOChance = 0.f, gallopVOChance = 0.f, idleVOChance = 0.f;
};
