#pragma once

#include "engine/engine.h"

/// Fades all the sprites of its object some time after it starts, and then destroys it.
class FadeOutAndDestroy : public Component {
 public:
  void OnStart() override;

  float delay = 0.f;
  float fadeDuration = 1.f;
};
