#pragma once

#include "engine/engine.h"

/// A crossing that the world knows of, since walls beside one show their roots.
class Bridge : public Component {
 public:
  void OnCreate() override;
  void OnDestroy() override;

  int width = 0;
};
