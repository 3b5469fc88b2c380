/*
 * Scales the source's volume and pitch once, on creation. The factors multiply the values already
 * set, so with the defaults a volume of 0.5 ends between 0.4 and 0.625.
 */
#include "services/audio/audio_randomize_parameters.h"

#include "engine/audio/audio_source.h"

REFLECT(AudioRandomizeParameters, Component) {
  FIELD(volumeMinMultiplier);
  FIELD(volumeMaxMultiplier);
  FIELD(pitchMinMultiplier);
  FIELD(pitchMaxMultiplier);
}

void AudioRandomizeParameters::OnCreate() {
  const Ref<AudioSource> source = GetComponent<AudioSource>();
  source->volume *= Random::Range(volumeMinMultiplier, volumeMaxMultiplier);
  source->pitch *= Random::Range(pitchMinMultiplier, pitchMaxMultiplier);
}
