#pragma once

#include "engine/engine.h"
#include "monarch/controllable.h"

/// Stands in for the monarch's power that drives a unit: it takes the unit and does nothing with it.
class StandInController : public Component, public IUnitController {
 public:
  void SetCurrentTargetUnit(Ref<SceneObject>) override {}
  void ReleaseControl() override {}
  void ReplaceControlledUnit(Ref<SceneObject>) override {}
};
