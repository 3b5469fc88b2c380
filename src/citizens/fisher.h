#pragma once

#include "citizens/jobs/actor.h"
#include "citizens/jobs/fishable.h"
#include "common/units/side.h"
#include "routine/handles.h"

class Mover;

/// The base of soldiers who fish when there is nothing to fight. It strolls about its border until the realm sends it
/// to a fish, and leaves the steps of the catch itself to the derived class.
class Fisher : public Actor<Fishable> {
  REFLECTED

 public:
  void AssignJob(Ref<Fishable> job) override;
  int GetJobCost(Ref<Fishable> job, int) const override { return CostOfReaching(*job); }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  Side side = Side::Left;
  float walkSpeed = 0.f;
  float borderHuntRange = 16.f;      ///< How far beyond the border it strolls; half as far inside.
  Ref<SceneObject> fishSpawnOffset;  ///< Where a catch turns into a coin.

 protected:
  // The steps of a catch, in order. Each is a routine that is called and waited for.
  virtual ISkein<> DoPreFishing() = 0;
  virtual ISkein<> DoFishingAction() = 0;
  virtual ISkein<> DoPostFishing() = 0;
  virtual ISkein<> OnFishingFinished() = 0;

  /// Fishes until it is stopped.
  Routine::Steps GoFishing();
  /// Lets go of the fish, so that somebody else can have it.
  void StopFishing();

  Ref<Mover> _mover;
  Ref<Fishable> currentJob;

 private:
  struct FishingRoutine;
  enum class State { WaitingForFish = 1, Fishing = 2 };

  float PickWanderGoal() const;

  float _avoidPortalRange = 10.f;
  ISkein<> _fishRoutine;
  Ref<Fishable> queuedJob;
};
