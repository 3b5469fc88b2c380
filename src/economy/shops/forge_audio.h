#pragma once

#include "engine/engine.h"

class AudioEmitter;

/// Lets the forge's animation ring its anvil.
class ForgeAudio : public Component {
 public:
  void PlayHammerPing();

  Ref<AudioEmitter> hammerPingAudio;
};
