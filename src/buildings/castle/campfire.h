#pragma once

#include "engine/engine.h"

/// Marks the middle of the realm, from which its sides and borders are measured.
class Campfire : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};
