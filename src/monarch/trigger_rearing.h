#pragma once

#include "engine/engine.h"

/// A trigger that makes a monarch's steed rear, for as long as its own object lives.
class TriggerRearing : public Component {
 public:
  void OnTriggerEnter(Ref<Collider> other) override;
};

/// Marks the water in which a crown is lost.
class TriggerCrownInWater : public Component {};
