#pragma once

#include "engine/engine.h"

class AudioEmitter;

/// Lets the animation events of its object play the sounds of the AudioAnimationEvents table.
class AudioEventsHelper : public Component {
 public:
  bool forceNoneSpatial = false;

  void PlayAudioWithIndex(int index);
  void PlayAudioWithIndex3D(int index);
  void SetForceNoneSpacial(bool flat) { forceNoneSpatial = flat; }

 private:
  static Ref<AudioEmitter> SoundAt(int index);
};
