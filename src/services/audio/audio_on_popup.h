#pragma once

#include "engine/engine.h"

class AudioEmitter;
class Popup;

/// Plays a sound when the popup on its object starts to rise. Once disabled, it stays silent.
class AudioOnPopup : public Component {
  REFLECTED

 public:
  void PlayAudio();

  void OnCreate() override;
  void OnDisable() override;

 private:
  Ref<Popup> _popup;
  Ref<AudioEmitter> _popupSound;
  /// Played as well, by biome index.
  std::vector<Ref<AudioEmitter>> _popupSoundByBiome;
};
