#pragma once

#include "engine/engine.h"

/// Gives the audio source on its object a volume and pitch of its own, so that the copies of one sound differ.
class AudioRandomizeParameters : public Component {
 public:
  float volumeMinMultiplier = 0.8f;
  float volumeMaxMultiplier = 1.25f;
  /// Two semitones down and up.
  float pitchMinMultiplier = 0.89089f;
  float pitchMaxMultiplier = 1.12246f;

  void OnCreate() override;
};
