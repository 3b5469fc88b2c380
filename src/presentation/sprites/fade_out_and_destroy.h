#pragma once

#include <list>

#include "engine/animation/tween.h"
#include "engine/engine.h"

/// Fades all the sprites of its object some time after it starts, and then destroys it.
class FadeOutAndDestroy : public Component {
 public:
  void OnStart() override;
  void OnDestroy() override;

  float delay = 0.f;
  float fadeDuration = 1.f;

 private:
  std::list<Tween> _activeSequences;
};
