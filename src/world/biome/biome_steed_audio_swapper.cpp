/*
 * When enabled in the biome named by biomeToSwapOn, overwrites the sound settings of the Steed on
 * the same object with those held here. Nothing restores the old values on disabling.
 */
#include "world/biome/biome_steed_audio_swapper.h"

#include "monarch/steeds/steed.h"
#include "services/audio/audio_emitter.h"
#include "world/biome/biome_data.h"

REFLECT(BiomeSteedAudioSwapper, Component) {
  FIELD(biomeToSwapOn);
  FIELD(walkSound);
  FIELD(walkSoundSoft);
  FIELD(walkSoundFree);
  FIELD(walkMovementSound);
  FIELD(walkExtraSound);
  FIELD(walkVOSound);
  FIELD(walkVOChance);
  FIELD(gallopSound);
  FIELD(gallopMovementSound);
  FIELD(gallopExtraSound);
  FIELD(gallopVOSound);
  FIELD(gallopVOChance);
  FIELD(puffSound);
  FIELD(rearSound);
  FIELD(rearFeetSound);
  FIELD(eatSound);
  FIELD(headshakeSound);
  FIELD(idleMovementSound);
  FIELD(idleVOSound);
  FIELD(idleVOChance);
  FIELD(abilitySound);
}

void BiomeSteedAudioSwapper::OnEnable() {
  if (BiomeData::Current()->name() == biomeToSwapOn) SwapAudio();
}

void BiomeSteedAudioSwapper::SwapAudio() {
  const Ref<Steed> steed = GetComponent<Steed>();
  for (const FieldInfo& setting : typeInfo().ownFields) {
    // Fields are paired by name, so a setting renamed on one side is silently skipped.
    const FieldInfo* target = steed->typeInfo().FindField(setting.name);
    // The copy uses this component's field type, so both fields must have the same type. Settings
    // left empty here are copied too.
    if (target) Fields::Copy(*setting.type, target->In(Fields::AddressOf(*steed)), setting.In(this));
  }
}
