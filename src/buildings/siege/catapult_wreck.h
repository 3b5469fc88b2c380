#pragma once

#include "engine/engine.h"

class AudioEmitter;
class Rigidbody;

/// The pieces of a catapult, which fall apart and vanish one by one.
class CatapultWreck : public Component {
 public:
  void OnStart() override;

  Ref<Rigidbody> rearWheel;
  Ref<AudioEmitter> wreckedSound;
};
