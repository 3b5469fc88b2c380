/*
 * Registers both sound tables and looks up synced sounds, giving null for an id outside the table.
 */
#include "services/audio/audio_tables.h"

#include "services/audio/audio_emitter.h"

REFLECT(AudioAnimationEvents, Asset) { FIELD(audioEmitter); }

REFLECT(SyncedEmittersData, Asset) { FIELD(emitters); }

Ref<AudioEmitter> SyncedEmittersData::GetEmitter(int id) const {
  return id >= 0 && id < std::ssize(emitters) ? emitters[id] : nullptr;
}
