#pragma once

#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "monarch/controllable.h"
#include "net/authority_req.h"
#include "net/sync/animation_sync.h"
#include "routine/handles.h"
#include "saves/persistent.h"
#include "units/damage_source.h"

class AudioEmitter;
class BoarSpawnGroup;
class Damageable;
class Mover;
class Rigidbody;

struct BoarData {
  int coinsLeftToGive = -1;
  bool retreating = false;
  bool despawnOnLoad = false;
};

/// The sow that bursts from a winter bush when a monarch lingers by her piglets. She charges monarchs and walls, punts
/// citizens aside, and goes home once she has hit a monarch or stunned herself. Hunting her down pays well.
class Boar : public Component,
             public IAuthorityReq,
             public IAnimReceiver,
             public Persistent::IBehaviour,
             public IRPCable,
             public IUnitControllable {
 public:
  enum class State { Chase = 1, Retreat = 2, Charge = 4, Stunned = 8, Roar = 16, Appear = 32, PlayerControl = 64 };

  void Init(Ref<BoarSpawnGroup> spawner) { spawnBush = spawner; }
  State state() const;
  bool isDead() const { return _isDead; }

  /// She is home, and about to vanish.
  Event<> Retreated;

  // Driven by a monarch
  bool ShouldPlayerControl() const { return bool(_unitController); }
  bool ShouldForceRoar() const { return _forceRoar; }
  Ref<IUnitController> GetCurrentController() override { return _unitController; }
  void AssumeControl(int playerId, Ref<IUnitController> unitController) override;
  void ReleaseControl() override;
  void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                         bool sprintKeyDoubleTap) override;
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) override;

  void SetAnimation(int animCode) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Ref<Collider> other) override;

  float walkSpeed = 0.f;
  float runSpeed = 0.f;
  float retreatSpeed = 0.f;

  float chargeRange = 4.f;
  float chargeTime = 0.4f;
  float chargeSpeed = 3.f;
  int hitDamage = 0;  ///< Dealt on every frame in which a charge touches its target.
  DamageSource damageSource = DamageSource::Boar;
  FloatRange stunRecoveryTime{1.f, 2.f};
  Vector2 wallBounceForce;
  Vector2 knightBounceForce;

  FloatRange citizenPuntXForce;
  FloatRange citizenPuntYForce;
  IntRange citizenPuntsBeforeRoar;

  int killReward = 0;
  float killRewardDelayPerCoin = 0.f;
  Vector2 rewardOffset;
  FloatRange rewardXForce;
  FloatRange rewardYForce;

  Vector3 transitionPosition;  ///< Its z is her depth while she comes out of the bush.
  Ref<AudioEmitter> boarRun;
  Ref<AudioEmitter> boarWalk;
  Ref<BoarSpawnGroup> spawnBush;

 private:
  REFLECTED
  struct Behaviour;

  void CreateBehaviour();
  void Trigger(int animTrigger);
  void DrawPuntCount();
  State SelectState();
  Ref<SceneObject> FindPriorityChargeTarget();
  int GetDamageForTarget(const std::string& tag) const;
  void OnAnimRunImpact();
  void OnAnimWalk();

  // Running into things
  void TryDamage(Ref<Damageable> target);
  void Punt(Ref<Damageable> target);
  /// Hits what she has run into. True when that stuns her instead.
  bool Ram();
  void ApplyCollisionDamage(int damage, Ref<Damageable> target);
  Task PauseMotion(float duration, Vector2 velocityAfter);
  void ShakeCamera();

  // Death
  void HandleOnDeath();
  void DropRewardCoin();
  Routine::Steps SpawnRewardCoins();
  Routine::Steps SpawnLeftoverCoins();

  Task ForceRoarAfterSeconds(float seconds);
  Task DespawnOnLoadRoutine();
  void RecvCameraFocusRequest(int playerId);
  void RecvControllerRequest(int playerId);

  float _playerStunRecovery = 3.f;

  Ref<Mover> _mover;
  Ref<Animator> _animator;
  Ref<AnimationSync> _animSync;
  Ref<Rigidbody> _rigidbody;
  Ref<Damageable> _damageable;
  Ref<Collider> _physicalCollider;
  int _initialPhysicalLayer = 0;
  Scanner _wallScanner;
  ISkein<> _behaviour;
  ISkein<> _rewardCoins;
  Ref<AudioEmitter> _runSound;
  Ref<AudioEmitter> _walkSound;

  Ref<Damageable> _collidingDamageable;  ///< The wall, monarch or shield wall that she has run into.
  Ref<SceneObject> _chargeTarget;        ///< Kept from one charge to the next.
  float _chargeTime = 0.f;
  float _personalStunRecoveryTime = 0.f;
  int _puntsLeftBeforeRoar = 0;
  int _coinsRemaining = -1;
  bool _shouldRetreat = false;
  bool _shouldRetreatAfterRoar = false;
  bool _forceRetreat = false;  ///< She was saved on her way home.
  bool _isDead = false;

  Ref<IUnitController> _unitController;
  bool _controllableSprinting = false;
  bool _playerStunned = false;
  bool _playerCharging = false;
  bool _forceRoar = false;

  HostCall<> _shakeScreen{this, &Boar::ShakeCamera};
  HostCall<int> _cameraFocusRequest{this, &Boar::RecvCameraFocusRequest};
  HostCall<int> _controllerRequest{this, &Boar::RecvControllerRequest};
};
