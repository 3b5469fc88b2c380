#pragma once

#include "engine/engine.h"

/// Keeps shops, bushes and rifts off a stretch of ground without being payable itself.
class PayableBlocker : public Component {
 public:
  float GetExclusionPoint() const { return x() + exclusionOffset.x; }

  void OnEnable() override;
  void OnDisable() override;

  Vector2 exclusionOffset{0.f};
  float exclusionDistance = 0.f;
};
