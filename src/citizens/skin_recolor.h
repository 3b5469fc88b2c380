#pragma once

#include "engine/engine.h"

/// Gives a figure that is only scenery a random skin colour.
class SkinRecolor : public Component {
 public:
  void OnCreate() override;
};
