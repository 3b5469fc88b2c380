#pragma once

#include "engine/engine.h"

/// Keeps its object active only while it is near some player's view.
class DisableOutsideViewport : public Component {
 public:
  void OnCreate() override;

 private:
  void HandleActiveBoundsChanged(Bounds activeBounds);
};
