/*
 * Subscribes to the popup's start on creation and unsubscribes on disabling. Each start can play
 * two sounds at once, a general one and one for the current biome.
 */
#include "services/audio/audio_on_popup.h"

#include "presentation/scenery/popup.h"
#include "services/audio/audio_emitter.h"
#include "world/biome/biome_holder.h"

REFLECT(AudioOnPopup, Component) {
  FIELD(_popupSound);
  FIELD(_popupSoundByBiome);
}

void AudioOnPopup::OnCreate() {
  _popup = GetComponent<Popup>();
  _popup->popupStarted.Subscribe(this, &AudioOnPopup::PlayAudio);
}

void AudioOnPopup::OnDisable() { _popup->popupStarted.Unsubscribe(this, &AudioOnPopup::PlayAudio); }

void AudioOnPopup::PlayAudio() {
  if (_popupSound) _popupSound->Play(position());
  const size_t biome = BiomeHolder::Inst()->BiomeIndex();
  // A biome beyond the end of the list, or with an empty slot, adds no sound.
  if (biome < _popupSoundByBiome.size() && _popupSoundByBiome[biome]) _popupSoundByBiome[biome]->Play(position());
}
