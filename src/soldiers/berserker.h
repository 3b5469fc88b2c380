#pragma once

#include "citizens/controllable_citizen.h"
#include "citizens/habits/enlistment.h"
#include "citizens/habits/unit_animator.h"
#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "common/units/side.h"
#include "common/units/state_machine.h"
#include "net/sync/animation_sync.h"
#include "saves/persistent.h"

class Character;
class Damageable;
class Droppable;
class Knight;
class Mover;
class PayableShield;
class PoolSpawner;
class Rigidbody;
class TrailRenderer;
enum class DamageSource;

struct BerserkerData {
  PersistentLink leaderShop;
  bool despawnOnLoad = false;
};

/// A worker who has taken up the axe. At the sight of enemies he works himself into a rage and leaps into their midst.
/// Knights take berserkers along on a charge; one who finds the great axe becomes a leader.
class Berserker : public Component, public Persistent::IBehaviour, public IAnimReceiver, public ControllableCitizen {
  REFLECTED

 public:
  enum class State { Idle, GotoWall, Rage, Attack, FollowTarget, GrabDroppable };

  State state() const { return fsm.current<State>(); }

  // Following a knight
  bool IsAvailableForJob() const { return canBeRecruited && !followTarget; }
  /// He follows only a knight of his own side.
  bool TryRecruit(Ref<Knight> knight);
  void Disband(Ref<Knight> knight);

  void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                         bool sprintKeyDoubleTap) override;
  /// A hold rages; a tap strikes, or leaps while the rage lasts.
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnTriggerStay(Ref<Collider> other) override;

  bool isLeader = false;
  bool canBeRecruited = false;
  bool attacksPortals = false;  ///< While he follows a knight.
  float walkSpeed = 0.f;
  float runSpeed = 0.f;
  float returnToWallTime = 23.f;  ///< The hour by which he is back.
  float distanceFromWall = 0.f;
  FloatRange distanceFromFollowTarget;
  float enemySightRange = 0.f;
  float invunerableTime = 0.f;  ///< Seconds after a rage.

  // The blow
  Rect hitBox;
  int attackDamage = 0;
  Vector2 attackDamageForce;
  int maxNumHitEnemys = 0;
  float attackCooldown = 0.f;

  // The leap
  float leapDistance = 0.f;
  float leapTime = 0.f;
  float leapCooldown = 0.f;
  Rect leapHitBox;
  int leapDamage = 0;
  Vector2 leapDamageForce;
  float leapPushRange = 0.f;
  Vector2 leapPushForce;
  Ref<TrailRenderer> trail;
  Ref<PoolSpawner> leapLandEffectPool;

  // For a monarch who drives him
  Ref<SceneObject> pseudoTarget;  ///< Where a leap lands.
  float startRageButtonHoldDuration = 1.f;

  Side side = Side::Left;
  Ref<PayableShield> leaderShop;  ///< The stand that a leader's axe came from.

 private:
  static constexpr int kRage = Animator::StringToHash("Rage");
  static constexpr int kAttack = Animator::StringToHash("Attack");
  static constexpr int kLeap = Animator::StringToHash("Leap");
  static constexpr int kLeapLand = Animator::StringToHash("LeapLand");

  // The states (berserker_behaviour.cpp)
  void BuildStateMachine();
  void OnChangeState(State from);
  bool ShouldRage() { return enemyScanner.IsAny(); }
  bool ShouldFollowTarget() const { return bool(followTarget); }
  bool ShouldGoToWall() const;
  bool ShouldGrabBerserkerLeaderTool();
  StateMachine::Steps IdleRoutine();
  StateMachine::Steps GoToWallRoutine();
  StateMachine::Steps RageRoutine();
  StateMachine::Steps AttackRoutine();
  StateMachine::Steps FollowTargetRoutine();
  StateMachine::Steps GrabDroppableRoutine();

  // Fighting
  bool CanLeapAt(const SceneObject& enemy) const;
  float AimAt(const SceneObject& enemy) const;
  Task Rage();
  Task Leap(float landingX);
  Task RageForPlayer();
  void AttackForPlayer();
  void EndFlight();
  void Strike();
  void DoDamageArea(const Rect& area, int damage, Vector2 force);
  void DoPushArea(float pushRange, float rangeBehind, Vector2 pushVelocity);
  void ShowTrail(bool shown);
  void OnAnimRageDone() { doneRaging = true; }
  void OnAnimLeap() { ShowTrail(true); }
  void OnAnimLeapLand();

  Ref<Droppable> FindClosestLeaderTool() const;
  void SetDroppableTarget(Ref<Droppable> tool);
  void ClearDroppableTarget() { SetDroppableTarget(nullptr); }
  /// The item that has gone, which should be the target.
  void ClearDroppableTarget(Ref<Droppable> item);
  void HandleOnReceiveDamage(int damage, Ref<SceneObject> damager, DamageSource source);
  void OnBordersChanged();
  void OnBecameSafe();

  Ref<Character> character;
  Ref<Mover> mover;
  Ref<Rigidbody> rigidbody2d;
  Ref<Damageable> damageable;
  UnitAnimator animator;
  Scanner enemyScanner;
  StateMachine fsm;
  Enlistment _enlistment;

  Ref<Knight> followTarget;
  Ref<Droppable> droppableTarget;
  float nextAttackTime = 0.f;
  float nextLeapTime = 0.f;
  bool doneRaging = true;
  TaskHandle _rage;
  TaskHandle _leap;
  float _groundDrag = 0.f;

  float rageTimer = 0.f;
  bool downKeyPressed = false;
  bool startedPlayerRage = false;
};
