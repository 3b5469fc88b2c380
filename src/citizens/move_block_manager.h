#pragma once

#include "common/scene/manager.h"

class AvoidMoveArea;

/// Knows the stretches of land that units must not walk into.
class MoveBlockManager : public Manager {
 public:
  void Init() override { activeMoveBlockers.clear(); }

  void RegisterAvoidArea(Ref<AvoidMoveArea> area);
  void DeregisterAvoidArea(Ref<AvoidMoveArea> area);

  bool IsPointBlocked(float x) const;
  /// Samples the path at the narrowest area's width, and at its right end.
  bool IsPathBlocked(float start, float end) const;

 private:
  void MeasureAreas();

  OrderedSet<Ref<AvoidMoveArea>> activeMoveBlockers;
  /// Paths are sampled at this step, so that no area fits between two samples.
  float smallestRegisteredAvoid = Mathf::Infinity;
};
