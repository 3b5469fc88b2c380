#pragma once

#include "common/units/ranges.h"
#include "engine/engine.h"
#include "routine/handles.h"

class AudioEmitter;

/// Fires an animator trigger now and then: a fish leaps, a frog croaks.
class RandomAnimator : public Component {
 public:
  Routine::Steps RandomRoutine();
  void OnStart() override;

  std::string animTriggerName;
  FloatRange timeRange{5.f, 25.f};
  Ref<AudioEmitter> splashAudio;

 private:
  ISkein<> randomRoutine;
};
