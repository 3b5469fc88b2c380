#pragma once

#include "engine/engine.h"

class Animator;
class AudioEmitter;

/// Starts an animation, once, when a monarch comes by.
class AreaAnimTrigger : public Component {
 public:
  void TriggerAnim();
  void OnTriggerEnter(Ref<Collider> other) override;

  bool hasTriggered = false;
  Ref<Animator> animator;
  std::string triggerName = "OnFall";
  std::string boolName = "Falling";
  Ref<AudioEmitter> audioEmitter;
};
