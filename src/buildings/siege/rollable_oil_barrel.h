/*
 * Offers a push job from the moment the barrel has a target catapult until it counts as delivered.
 * The job system reaches it through the Workable overrides, the save system through RetrieveData
 * and ApplyData, and the position sync through OnPositionUpdated, so the same object answers to
 * three callers. AssignBarrel waits for the start hook, after creation and enabling.
 */
#pragma once

#include "citizens/jobs/workable.h"
#include "common/units/side.h"
#include "net/sync/position_sync.h"
#include "saves/persistent.h"

class Catapult;
class CircleCollider;
class PayableWorkshopBarrel;

// Holds plain values and no reference to the catapult or the workshop. Its defaults match those of
// the live fields.
struct RollableOilBarrelData {
  Side side = Side::Right;
  bool delivered = false;
};

/// An oil barrel that a worker rolls from the workshop to the catapult of its side.
class RollableOilBarrel : public Workable, public Persistent::IBehaviour, public IPosSyncListener {
  REFLECTED

 public:
  void SetSideAndTarget(Side newSide, Ref<Catapult> catapult, Ref<PayableWorkshopBarrel> parentWorkshop);
  bool ReachedCatapult() const;

  // Both halves matter: a lost target closes the job just as delivery does.
  bool JobAvailable() const override { return targetCatapult && !_delivered; }
  int GetJobPriority() const override;
  bool IsFixedJobPosition() const override { return true; }
  float GetJobOffset(Ref<Worker>) const override { return -0.35f; }
  WorkAnimation GetWorkAnimation() const override { return WorkAnimation::Push; }
  bool OnJobFinish(Ref<Worker> worker) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override { AssignBarrel(); }
  void OnUpdate() override;
  void OnPositionUpdated(float diff) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  float targetCatapultDistance = 0.f;
  float perWorkerRollSpeed = 0.f;
  float perWorkerCaughtUpSpeed = 0.f;  ///< The most, while it follows a catapult that is being pushed.
  float findNewWorkshopCooldown = 5.f;
  Ref<AudioEmitter> barrelLoadedSound, barrelRollSound;

  Side side = Side::Right;
  Ref<Catapult> targetCatapult;

 private:
  void AssignBarrel();
  void Roll();
  void Deliver();
  void StopRollingSound();
  Task LoadIntoCatapult();

  Ref<Rigidbody> _rigidbody;
  Ref<CircleCollider> _cachedCollider;
  Ref<PayableWorkshopBarrel> _parentWorkshop;
  Ref<AudioEmitter> _playingEmitter;
  // Empty is distinct from a record that merely holds the defaults.
  std::optional<RollableOilBarrelData> _data;
  float _findNextWorkshopTime = 0.f;
  bool _delivered = false;
};
