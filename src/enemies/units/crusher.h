#pragma once

#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "enemies/enemy.h"
#include "enemies/pushable.h"
#include "routine/handles.h"

struct CrusherData : EnemyData {
  int state = 0;
};

/// A living ram. It charges through monarchs and soldiers, and shrugs off arrows unless a wall has just stunned it.
/// It will not fight without other enemies about.
class Crusher : public Enemy, public IPushable {
 public:
  enum class State {
    Approach = 1,
    WindUp = 2,
    Charge = 4,
    Bump = 8,
    Stunned = 16,
    GetUp = 32,
    BackUp = 64,
    Retreat = 128,
    PlayerControl = 256
  };
  enum class BumpOutcome { ChargeThrough, Stunned, BackUp };

  bool IsStunned = false;

  State state() const;

  void HandleOnDayStart() override { shouldRetreat = retreatAtDawn; }
  void OnPush(Vector2 velocity) override;
  void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                         bool sprintKeyDoubleTap) override;
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) override;
  void SetAnimation(int animCode) override;

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Ref<Collider> other) override;
  void OnTriggerStay(Ref<Collider> other) override;

 private:
  REFLECTED;
  struct Behaviour;

  void SetUp() override;
  bool ShouldRetreat() const;
  bool ShouldWindUp();
  /// A hit in mid-charge, judged on the host.
  void TryDamage(Ref<Damageable> target);
  BumpOutcome BumpInto(Ref<Damageable> target);
  void DamageByPunting(Ref<Damageable> target);
  /// Where it backs off to before it charges again: behind it.
  float GetBackUpPosition() const;
  int GetFrontFacingSide() const;
  void AnimateGait();
  bool IsAnimationStillPlaying() const;
  void ShakeCamera();
  void OnDeath();

  float _walkingSpeed = 0.f;
  float _catchUpWalkingSpeed = 0.f;
  float _maxDistanceFromWaveCenter = 0.f;
  float _chargingSpeed = 0.f;
  float _chargeRange = 0.f;
  float _maxChargeDurationWithoutHit = 0.f;
  float _retreatSpeed = 0.f;
  float _backUpDistance = 0.f;
  float _destroyOnRetreatDelay = 6.f;
  FloatRange _stunRecoveryTime{1.f, 2.f};
  int _damage = 0;
  int _damageToWalls = 0;
  FloatRange _puntXForce;
  FloatRange _puntYForce;

  ISkein<State> _behaviour;
  Ref<Collider> _physicalCollider;
  int _initialPhysicalLayer = 0;
  float _timeInCharge = 0.f;
  Scanner _wallScanner;
  Scanner _playerScanner;
  std::optional<BumpOutcome> _bumpOutcome;  ///< A hit that the charge has yet to answer.
  bool _shouldCharge = false;
  bool _shouldStopCharging = false;
  bool _isCharging = false;
  bool _shouldBeStunned = false;
  float _pushForceMultiplier = 1.f;

  HostCall<> _shakeCall{this, &Crusher::ShakeCamera};
};
