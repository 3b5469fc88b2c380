#pragma once

#include "engine/engine.h"
#include "presentation/camera/splitscreen_listener.h"

/// Holds its object at one height in a whole view and at another in half a view.
class SplitscreenPositionModifier : public Component, public ISPlitscreenListener {
 public:
  void OnSplitscreenChange(bool isSplitscreen) override;
  void OnEnable() override;
  void OnDisable() override;

  float splitscreenYPosition = 0.f;
  float nonSplitscreenYPosition = 0.f;
};
