#pragma once

#include "engine/engine.h"

/// Enters a tower in the realm's roster. Its guard slots do the rest.
class Tower : public Component {
 public:
  /// Whether a post at `x` is near enough to its side's border, or beyond it, to be worth manning.
  static bool IsNearTheBorder(float x);

  void OnEnable() override;
  void OnDisable() override;

  int level = 0;
};
