#pragma once

#include "citizens/jobs/workable.h"

class Boat;

/// A place on the boat's side at which one worker pushes it along the shore.
class BoatPushPosition : public Workable {
 public:
  /// Offers the work to the realm.
  void SetBoat(Ref<Boat> boat);
  bool beingPushed() const { return !_currentActors.empty(); }

  bool JobAvailable() const override;
  float GetMinWorkTime() const override { return 2.f; }
  bool IsFixedJobPosition() const override { return true; }
  float GetJobOffset(Ref<Worker>) const override { return -0.15625f; }
  WorkAnimation GetWorkAnimation() const override { return WorkAnimation::Push; }
  bool OnJobFinish(Ref<Worker> worker) override;

 private:
  Ref<Boat> _boat;
};
