#pragma once

#include "citizens/controllable_citizen.h"
#include "citizens/habits/enlistment.h"
#include "citizens/habits/tool_search.h"
#include "citizens/habits/unit_animator.h"
#include "citizens/jobs/actor.h"
#include "citizens/jobs/workable.h"
#include "common/units/scanner.h"
#include "net/authority_req.h"
#include "net/sync/animation_sync.h"
#include "routine/handles.h"
#include "saves/persistent.h"
#include "soldiers/formation_unit.h"

class Boat;
class Character;
class Damageable;
class Mover;
class NpcShieldUser;
class PushablePusher;
class Rigidbody;

struct WorkerData {
  bool despawnOnLoad = false;
};

/// The citizen with a hammer, who builds, mends, fells and pushes whatever the realm sends him to. Where the template
/// allows it he also carries a shield and fights.
class Worker : public Actor<Workable>,
               public Persistent::IBehaviour,
               public IAuthorityReq,
               public IAnimReceiver,
               public IFormationUnit,
               public ControllableCitizen {
  REFLECTED

 public:
  using WorkAnimation = ::WorkAnimation;
  enum class State {
    Idle = 1,
    Work = 2,
    Shelter = 4,
    Flee = 8,
    CheckForWork = 16,
    Grabbed = 32,
    Inert = 64,
    GrabTool = 128,
    InFormation = 256,
    PlayerControl = 512
  };

  State state() const;

  // Work
  bool IsAvailable() const override;
  void AssignJob(Ref<Workable> job) override;
  int GetJobCost(Ref<Workable> job, int actorsNeeded) const override;
  Ref<Workable> currentWork() const { return _currentWork; }
  Ref<Workable> queuedWork() const { return _queuedWork; }
  void SetCurrentWork(Ref<Workable> work);
  /// Puts the hammer down and lets the realm share the work out anew. With `keepWork` he means to come back to it.
  void ResetWorkState(bool keepWork);
  /// Hides him inside a building that draws a figure of its own.
  void SetHideStatus(bool hidden);

  // The boat
  void Embark(Ref<Boat> boat);
  /// Only enters him in the boat's list of passengers.
  void BoardWorker(Ref<Boat> boat);

  std::span<const FormationUnitType> GetFormationUnitTypes() const override;
  bool CanJoinFormation(FormationType type, Side side) const override;
  bool TryRecruit(Ref<Formation> formation) override;
  Ref<Formation> GetFormation() const override { return currentFormation; }
  void OnLeaveFormation() override;
  void OnFormationRush() override { SetPushing(true); }
  void OnFormationRushEnd() override { SetPushing(false); }

  void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                         bool sprintKeyDoubleTap) override;
  /// A tap strikes; a hold works at whatever is near.
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) override;
  void SetAnimation(int animCode) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerStay(Ref<Collider> other) override;

  float walkSpeed = 0.65f;
  float runSpeed = 1.4f;
  float workTime = 1.f;   ///< Seconds of one work step, unless the site asks for more.
  float fleeRange = 5.f;  ///< Also how far he keeps from the walls when he has nothing to do.
  float fleeRangeOutsideDominion = 10.f;
  float enemyScannerFrequency = 2.f;
  Ref<AudioEmitter> buildingSound;

  float toolSpotRange = 200.f;
  float toolScanInterval = 2.f;
  std::vector<std::string> toolsToPickup{"NpcShield", "BerserkerTool"};

  bool canAttack = false;
  float attackRange = 0.5f;
  float attackCooldown = 2.f;
  float fleeDurationAfterAttack = 2.f;
  float attackSuccessProbability = 1.f;  ///< Of striking without a moment's doubt.
  int attackDamage = 1;
  int maxHitsPerAttack = 3;
  int fleeIfMoreThanThisManyEnemies = 3;
  Rect hitBox;
  Ref<AudioEmitter> attackSound;

  /// From -1 to 1, and drawn anew every few steps. Sites use it to spread their workers out.
  float workPositionOffset = 0.f;

 private:
  struct Behaviour;
  enum class AttackState { None, ReadyingAttack, AttackReady, Attacking, Complete };

  static constexpr int kStand = Animator::StringToHash("Stand");
  static constexpr int kDone = Animator::StringToHash("Done");
  static constexpr int kHammer = Animator::StringToHash("Hammer");
  static constexpr int kPush = Animator::StringToHash("Push");
  static constexpr int kChopTree = Animator::StringToHash("ChopTree");
  static constexpr int kAttacking = Animator::StringToHash("Attacking");
  static constexpr int kAttack = Animator::StringToHash("Attack");
  static constexpr int kShieldWall = Animator::StringToHash("ShieldWall");

  // Deciding (worker_behaviour.cpp)
  ISkein<> CreateBehaviour();
  State SelectState();
  void OnStateChange(int previous, int next);
  bool ShouldPlayerControl() const { return isControlled() && !_forceWork; }
  bool ShouldFlee();
  bool ShouldShelter() const;
  bool ShouldPickupTool();
  ToolSearch::Wish ToolWish() const;

  // Work, tools and the boat
  bool isWorkingOffGround() const { return _currentWork && _currentWork->jobIsOffGround; }
  void RollWorkPosition();
  void PlayWorkAnimation(WorkAnimation animation);
  void OnAnimHammerHit();
  void HandleOnGrabbed();
  void ForceNearbyWork();
  void OnShieldEnabled(bool enabled);
  bool TryPickupBerserkerTool(Ref<DroppableTool> tool);
  bool hasShield() const;
  void RecvEmbark();

  // Fighting (worker_fighting.cpp)
  Task AttackRoutine();
  Task Swing();
  bool SquareUpTo(Ref<Damageable> target);
  Ref<Damageable> GetAttackTarget();
  void ResetAttackState();
  void OnAnimAttacking();
  void OnAttackFinished();
  void SetFormation(Ref<Formation> formation);
  void SetPushing(bool pushing);

  // For a monarch who drives him
  Ref<SceneObject> _pseudoTarget;  ///< What a blow is aimed at.
  float _startWorkButtonHoldDuration = 1.f;
  float _maxWorkDistance = 1.f;

  Ref<Character> _character;
  Ref<Mover> _mover;
  Ref<Rigidbody> _rigidbody;
  Ref<Damageable> _damageable;
  Ref<NpcShieldUser> _shieldUser;  ///< Optional, as is the pusher.
  Ref<PushablePusher> _pusher;
  UnitAnimator _animator;
  Scanner _enemyScanner;
  ISkein<> behaviour;
  Enlistment _enlistment;
  ToolSearch _toolSearch;

  Ref<Workable> _currentWork;
  Ref<Workable> _queuedWork;  ///< Assigned, and not yet reached.
  int _numWorksBeforeMoving = 0;
  float _originalZ = 0.f;
  Ref<Formation> currentFormation;
  bool _isEmbarked = false;

  AttackState attackState = AttackState::None;
  float nextAttackTime = 0.f;

  bool _forceWork = false;
  bool _forceAttack = false;
  bool _payKeyPressed = false;
  float _payButtonTimer = 0.f;

  HostCall<> _embark{this, &Worker::RecvEmbark};
  HostCall<bool> _hideStatus{this, &Worker::SetHideStatus};
};
