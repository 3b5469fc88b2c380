#pragma once

#include "engine/engine.h"

enum class TechnologyAge;

/// A quarry or mine: once it stands, the realm can build in its material.
class EraUpgradeBuilding : public Component {
 public:
  void OnStart() override;

  TechnologyAge techAge{};
};
