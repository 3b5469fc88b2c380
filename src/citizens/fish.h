#pragma once

#include "citizens/jobs/fishable.h"

/// A fish by the bank, which is worth a coin to whoever catches it.
class Fish : public Fishable {
 public:
  bool JobAvailable() const override { return activeInHierarchy(); }
  bool OnJobFinish(Ref<Fisher> fisher) override;

  void OnEnable() override;
  void OnDisable() override;
};
