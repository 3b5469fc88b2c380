#pragma once

#include "citizens/jobs/workable.h"
#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "common/units/side.h"
#include "net/sync/position_sync.h"
#include "powers/ruler_area_effect_buff.h"
#include "saves/persistent.h"

class Animator;
class CircleCollider;
class Damageable;
class Launchable;
class PayableWorkshop;
class Rigidbody;

/// The one catapult of a side. Workers push it to its post behind the outermost intact wall and crank it, and it
/// throws a boulder, or an oil barrel if it has one, at what comes in range. The host runs it.
class Catapult : public Workable,
                 public Persistent::IBehaviour,
                 public IRPCable,
                 public IAuthorityReq,
                 public IPosSyncListener,
                 public IRulerAreaEffectBuff {
  REFLECTED

 public:
  static constexpr float ArmMaxAngle = 68.f;
  /// Where the rope is tied, in the arm's space.
  static constexpr Vector3 ArmAttach{-0.125f, 0.59375f, 0.f};

  enum class State { Disabled, Moving, Ready, Firing, Reloading };

  static int FixedNetId(Side side);

  State state() const { return _state; }
  bool IsMoving() const { return _state == State::Moving; }
  bool IsInPosition() const;
  int direction() const { return _direction; }
  void setDirection(int direction);

  void QueueOilBarrel();
  void Fire();
  void DebugFire() { fireNow = true; }
  /// Starts, or stops, firing whenever it is ready.
  void DebugFireContinuously();
  /// `strength` is added to the crank rate. A later buff overwrites it.
  void ActivateBuff(float duration, float strength) override;
  void ForceDeactivate() override;

  // From the firing animation, in this order.
  void ArmImpactFromAnimation();
  void ReleaseProjectileFromAnimation();
  void FiringDoneFromAnimation();

  bool JobAvailable() const override { return true; }
  int GetMaxActors() const override;
  float GetMinWorkTime() const override;
  int GetJobPriority() const override;
  bool GetCanFlee() const override;
  bool IsFixedJobPosition() const override { return true; }
  AdjustZ GetAdjustZ() const override { return AdjustZ::Front; }
  WorkAnimation GetWorkAnimation() const override;
  float GetJobOffset(Ref<Worker> worker) const override;
  bool OnJobFinish(Ref<Worker> worker) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void HandleAuthorityChange(bool newAuthorityState) override;
  void OnPositionUpdated(float diff) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  float crankRate = 0.f;            ///< The share of the arm's whole swing that one work step winds in.
  FloatRange scanRange{5.f, 15.f};  ///< Ahead of it.
  float BorderDistance = 3.5f;      ///< How far inside the border its post is.
  float LaunchAngle = 32.f;
  float maxLead = 5.f;

  Ref<Rigidbody> frontWheel, rearWheel;
  Ref<SceneObject> flippable, arm, rope, spoon;
  Ref<SceneObject> storedBarrelParent;  ///< Stays on the ground beside the post.
  std::vector<Ref<SceneObject>> storedBarrels;
  Ref<AudioEmitter> windingUpSound, fireSound;
  Ref<SceneObject> wreckPrefab, boulderPrefab, barrelPrefab;

  Ref<PayableWorkshop> owningWorkshop;
  Side side = Side::Right;
  float speed = 0.f;              ///< Signed; a barrel that has caught up keeps to it.
  float crankRateIncrease = 0.f;  ///< From a buff.
  bool isBuffed = false;
  int queuedOilBarrels = 0;
  bool fireNow = false;

 private:
  struct Saved {
    Side side;
    State state;
    int oilBarrels;
  };

  float PostX() const;
  bool NeedsWork() const { return _state == State::Moving || _state == State::Reloading; }
  void SetState(State state);
  void BeginMoving();
  void UpdateMoving();
  void UpdateReloading();
  void UpdateReady();
  void Crank();
  void SetArmAngle(float degrees);
  void HandlePostArmChange();
  void ReleaseWheels();
  void HandleOnDeath(Ref<SceneObject> killer);
  Task FireWheneverReady();
  Task EndBuff(float duration);
  void Glow(Color color, float duration) const;
  void ApplySavedState();
  void TurnWheel(Ref<Rigidbody> wheel, Ref<CircleCollider> collider, float diff) const;

  // Loading and throwing, in catapult_projectile.cpp.
  void CreateProjectile();
  void UnloadProjectile();
  Vector2 AimedForce(float gravity) const;
  void UpdateStoredBarrels();
  void SetBarrelParentState(bool shown);
  void SendOilNum() const;
  void RecvOilNum();
  void ApplyOilNum(int count);
  void RecvArmRotate();
  void RecvStateUpdate(uint8_t state);
  void RecvBuffCatapult(float duration, float strength) { ActivateBuff(duration, strength); }

  // The first two check their own length, so as to say which one was of the wrong length.
  HostCall<RawArguments> _oilNumCall{this, &Catapult::RecvOilNum};
  HostCall<RawArguments> _armRotateCall{this, &Catapult::RecvArmRotate};
  HostCall<uint8_t> _stateCall{this, &Catapult::RecvStateUpdate};
  HostCall<float, float> _buffCall{this, &Catapult::RecvBuffCatapult};
  void SendArmAngle() const;

  float _speedPerWorker = 0.15f;

  Ref<Animator> _animator;
  Ref<Rigidbody> _rigidbody;
  Ref<Damageable> _damageable;
  Ref<CircleCollider> cachedFrontWheelColl, cachedRearWheelColl;
  Scanner _enemyScanner;

  State _state = State::Disabled;
  int _direction = 1;
  Ref<SceneObject> enemy;
  Ref<Launchable> _projectile;  ///< In the spoon.
  bool currentLaunchableIsOil = false;
  std::optional<Saved> _data;  ///< From a save, until it starts.
  Ref<AudioEmitter> _windingUpEmitter;
  TaskHandle _continuousFire;
  bool _hasAuthority = false;
  Vector3 _barrelParentLocalPosition{0.f};
};

struct CatapultData {
  Side side = Side::Right;
  Catapult::State state = Catapult::State::Disabled;
  int oilBarrels = 0;  ///< With the one in the spoon.
};
