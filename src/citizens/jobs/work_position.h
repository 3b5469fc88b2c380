#pragma once

#include "citizens/jobs/workable.h"

class WorkPosition;

/// Something that has places for workers on it, and decides when they have work.
class IWorkPositionOwner {
 public:
  virtual ~IWorkPositionOwner() = default;
  virtual bool IsWorkPositionWorkable(Ref<WorkPosition> position) const = 0;
  virtual bool IsWorkComplete(Ref<WorkPosition> position) const = 0;
};

/// A place for one worker on something else, such as a handle of the bomb.
class WorkPosition : public Workable {
 public:
  /// Offers the position to the realm's workers.
  void SetOwner(Ref<IWorkPositionOwner> owner);
  bool beingWorked() const { return !_currentActors.empty(); }

  bool JobAvailable() const override;
  bool OnJobFinish(Ref<Worker> worker) override;
  float GetMinWorkTime() const override { return 2.f; }
  bool GetCanFlee() const override { return canFlee; }
  bool IsFixedJobPosition() const override { return true; }
  WorkAnimation GetWorkAnimation() const override { return workAnimation; }

  void OnDestroy() override;

  WorkAnimation workAnimation = WorkAnimation::Push;
  bool canFlee = true;

 private:
  Ref<IWorkPositionOwner> _owner;
};
