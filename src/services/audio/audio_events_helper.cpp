/*
 * Turns an index from an animation event into a sound played at this object's position. Both play
 * methods go through SoundAt, so a missing table, an index outside it or an empty slot results in
 * silence.
 */
#include "services/audio/audio_events_helper.h"

#include "common/scene/managers.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_manager.h"
#include "services/audio/audio_tables.h"

REFLECT(AudioEventsHelper, Component) {
  FIELD(forceNoneSpatial);
  METHOD(PlayAudioWithIndex);
  METHOD(PlayAudioWithIndex3D);
  METHOD(SetForceNoneSpacial);
}

Ref<AudioEmitter> AudioEventsHelper::SoundAt(int index) {
  // A sound never fails loudly: a world without the audio manager or its table plays none.
  if (!Managers::InstExists() || !Managers::Inst()->audioManager || !Managers::Inst()->audioManager->animEvents)
    return nullptr;
  const std::vector<Ref<AudioEmitter>>& sounds = Managers::Inst()->audioManager->animEvents->audioEmitter;
  // With three sounds, 0 to 2 are valid, while -1 and 3 give null. The signed size keeps the
  // comparison with a negative index correct.
  return index >= 0 && index < std::ssize(sounds) ? sounds[index] : nullptr;
}

void AudioEventsHelper::PlayAudioWithIndex(int index) {
  if (const Ref<AudioEmitter> sound = SoundAt(index)) sound->Play(position(), false, true, forceNoneSpatial);
}

void AudioEventsHelper::PlayAudioWithIndex3D(int index) {
  // This path does not consult forceNoneSpatial.
  if (const Ref<AudioEmitter> sound = SoundAt(index)) sound->PlayFromEvent(position(), true);
}
