#pragma once

#include "citizens/jobs/workable.h"
#include "common/units/scanner.h"
#include "net/authority_req.h"
#include "net/sync/animation_sync.h"
#include "routine/handles.h"

class Archer;
class GuardSlot;
class Arrow;
class OilFlask;

/// A tower for a worker and an archer: on the beats of its animation the one throws a flask of oil and the other
/// lights it with a fire arrow. The worker is hidden while he is up there, and a figure stands in for him.
class OilFireArcherTower : public Workable, public IRPCable, public IAuthorityReq, public IAnimReceiver {
  REFLECTED

 public:
  enum class State { Idle = 1, Shoot = 2 };

  bool ArcherPresent() const { return bool(_archer); }
  bool WorkerPresent() const { return bool(_worker); }
  bool BothUnitsPresent() const { return ArcherPresent() && WorkerPresent(); }

  // From the shooting animation.
  void OnAnimThrowFlask() { _shouldReleaseFlask = true; }
  void OnAnimShootArrow() { _shouldReleaseArrow = true; }
  void OnAnimIdleStart() { _shouldIdle = true; }

  bool JobAvailable() const override;
  int GetJobPriority() const override;
  bool GetCanFlee() const override { return false; }
  bool IsFixedJobPosition() const override { return true; }
  float GetWorkHeight() const override { return _fakeWorker->y(); }
  float GetJobOffset(Ref<Worker>) const override { return _fakeWorker->localPosition().x; }
  WorkAnimation GetWorkAnimation() const override { return WorkAnimation::None; }
  void OnJobStart(Ref<Worker> worker) override;
  void OnJobCancel(Ref<Worker> worker) override;
  bool OnJobFinish(Ref<Worker>) override { return true; }

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

 private:
  struct Behaviour;

  void OnArcherEnter(Ref<Archer> archer) { _archer = archer; }
  void OnArcherLeave() { _archer = nullptr; }
  void ShowFakeWorker(bool shown);

  // Shooting, in oil_fire_archer_tower_behaviour.cpp.
  void CreateBehaviour();
  /// Chooses `_shootingTarget`.
  bool ShouldShootEnemy();
  bool CanReach(Ref<SceneObject> target) const;
  void UpdateDirection(Ref<SceneObject> figure, Vector2 target, int& facing);
  /// The throw that meets the target, within the tower's range. Without lead it goes where the last leading throw
  /// went.
  Vector2 BestShot(Ref<SceneObject> target, Vector2 launchPoint, bool lead, float leadFactor, float gravity);
  /// Where a unit's hand is.
  static Vector2 LaunchPoint(Ref<SceneObject> unit, int facing);
  void ThrowFlask(Ref<SceneObject> target);
  void ShootArrow(Ref<SceneObject> target, bool lead);

  void PlayAt(Ref<AudioEmitter> sound) const;
  void RecvWorkerClimb(bool soundAlreadyPlayed);
  void RecvWorkerLeave();
  void RecvWorkerThrowsFlask();
  void RecvArcherShootsArrow();
  void RecvFacingDirections(int archerFacing, int workerFacing);

  // The remote calls, each holding its index once registered (-1 before).
  HostCall<bool> _workerClimbTowerIndex{this, &OilFireArcherTower::RecvWorkerClimb};
  HostCall<> _workerLeaveTowerIndex{this, &OilFireArcherTower::RecvWorkerLeave};
  HostCall<> _workerThrowsFlaskIndex{this, &OilFireArcherTower::RecvWorkerThrowsFlask};
  HostCall<> _archerShootsArrowIndex{this, &OilFireArcherTower::RecvArcherShootsArrow};
  HostCall<int, int> _sendFacingDirectionsIndex{this, &OilFireArcherTower::RecvFacingDirections};

  bool _useOccupyTowerDistance = false;
  float _attackRange = 8.f;  ///< To either side.
  float _maxForce = 5.f;
  float _maxLead = 5.f;
  float _launchAngle = 45.f;
  float _archerLeadVelocityFactor = 0.5f;
  float _workerLeadVelocityFactor = 1.5f;
  Ref<Arrow> _fireArrow;
  Ref<OilFlask> _oilFlask;
  Ref<AudioEmitter> _workerClimbTowerSound, _throwOilSound, _fireArrowSound;
  Ref<SceneObject> _fakeWorker;
  Ref<SceneObject> _fakeArcher;  ///< It carries the guard slot.

  Ref<Animator> _animator;
  Ref<AnimationSync> _animSync;
  ISkein<> _behaviour;
  Scanner _enemyScanner;

  Ref<Archer> _archer;
  Ref<Worker> _worker;
  int _archerFacingDirection = 1;
  int _workerFacingDirection = 1;
  bool _workerClimbTowerSoundPlayed = false;

  Ref<SceneObject> _shootingTarget;
  Vector2 _lastTargetPosition{0.f};
  Ref<OilFlask> _thrownFlask;
  bool _hasThrownFlask = false;
  Ref<GuardSlot> _fakeArcherGuardSlot;
  bool _shouldIdle = false;
  bool _shouldReleaseFlask = false;
  bool _shouldReleaseArrow = false;
};
