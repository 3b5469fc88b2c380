#pragma once

#include "engine/engine.h"

class BlenderState;

struct BlenderStateFaderData {
  std::string name;
  float weight = 0.f;
  float targetWeight = 0.f;
  float durationRemaining = 0.f;
  float timeToLive = 0.f;
};

/// A look on a player's stack, with a weight that can be tweened and a time after which it leaves.
class BlenderStateFader {
 public:
  BlenderStateFader(Ref<BlenderState> state, float weight, float duration = 0.f, float targetWeight = 1.f);

  /// With neither duration nor delay it only sets the weight.
  void TweenTo(float targetWeight, float duration, float delay = 0.f, bool removeAfter = false);
  void Remove(float timeToLive);
  bool HasTimeToLive() const { return _timeToLive > 0.f || removeNow; }
  void Step();

  BlenderStateFaderData GetData() const;
  /// Writes its catch-up record, and answers a line for the blender's log.
  std::string WriteState() const;

  Ref<BlenderState> state;
  float weight = 0.f;
  bool removeNow = false;

 private:
  float _tweenStartWeight = 0.f;
  float _tweenTargetWeight = 0.f;
  float _tweenDuration = 0.f;
  float _tweenDelay = 0.f;
  float _elapsedTime = 0.f;
  float _timeToLive = 0.f;  // no limit unless above 0
  bool _animating = false;
};
