#pragma once

#include "common/units/ranges.h"

/// A stretch of land around its object that units must not walk into.
class AvoidMoveArea : public Component {
 public:
  /// In the world, as the object stands now. The ends may be in either order.
  FloatRange GetAvoidArea() const { return {x() + minAvoidArea.x, x() + maxAvoidArea.x}; }
  float width() const { return std::abs(maxAvoidArea.x - minAvoidArea.x); }

  void OnEnable() override;
  void OnDisable() override;

  // Offsets from the object; only x counts.
  Vector2 minAvoidArea;
  Vector2 maxAvoidArea;
};
