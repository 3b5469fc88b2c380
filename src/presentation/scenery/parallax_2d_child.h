#pragma once

#include "engine/engine.h"

/// Shows its renderers to the same cameras as the parallax layer that it has been put into.
class Parallax2DChild : public Component {
 public:
  void OnStart() override;
};
