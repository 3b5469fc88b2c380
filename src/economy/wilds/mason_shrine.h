#pragma once

#include "engine/engine.h"

/// Unlocks building in stone by being there.
class MasonShrine : public Component {
 public:
  void OnStart() override;
};
