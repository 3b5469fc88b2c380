#pragma once

#include "engine/engine.h"

/// Gives its sprite the blended colour of snow while it is in view.
class SnowRecolor : public Component {
 public:
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};
