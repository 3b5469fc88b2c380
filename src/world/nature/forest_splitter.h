#pragma once

#include "engine/engine.h"

/// A point at which a forest is cut in two.
class ForestSplitter : public Component {
 public:
  void OnCreate() override;
  void OnDestroy() override;
};
