#pragma once

#include "engine/engine.h"

/// Keeps a particle effect pointing the way that its parent faces, at its own size.
class ParticleFlip : public Component {
 public:
  void OnUpdate() override;
};
