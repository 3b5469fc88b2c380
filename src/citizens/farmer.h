#pragma once

#include "citizens/controllable_citizen.h"
#include "citizens/habits/enlistment.h"
#include "citizens/habits/unit_animator.h"
#include "citizens/jobs/actor.h"
#include "citizens/jobs/forageable.h"
#include "common/units/scanner.h"
#include "net/authority_req.h"
#include "net/sync/animation_sync.h"
#include "routine/handles.h"
#include "saves/persistent.h"

class Boat;
class Character;
class Damageable;
class Farmland;
class Mover;

struct FarmerData {
  bool despawnOnLoad = false;
};

/// The citizen with a scythe. By day it tends the field that the realm gives it, or forages when it has none; by night
/// it shelters at its farm or the campfire.
class Farmer : public Actor<Forageable>,
               public Persistent::IBehaviour,
               public IAuthorityReq,
               public IAnimReceiver,
               public ControllableCitizen {
  REFLECTED

 public:
  enum class State {
    Idling = 1,
    Fleeing = 2,
    ShouldEmbark = 4,
    Farming = 8,
    Sheltering = 16,
    Foraging = 32,
    Grabbed = 64,
    Inert = 128,
    Attacking = 256,
    PlayerControl = 512
  };

  State state() const;

  // Farming
  Ref<Farmland> farmland() const { return _farmland; }
  int GetTaskCost(Ref<Farmland> field) const;
  /// None leaves it free to forage.
  void AssignToFarm(Ref<Farmland> target);

  // Foraging
  bool IsAvailable() const override;
  void AssignJob(Ref<Forageable> job) override;
  int GetJobCost(Ref<Forageable> job, int actorsNeeded) const override;

  void Embark(Ref<Boat> boat);

  void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                         bool sprintKeyDoubleTap) override;
  /// A tap strikes; a hold farms the nearest field.
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) override;
  void SetAnimation(int animCode) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  Ref<AudioEmitter> farmSound;
  Ref<AudioEmitter> forageSound;
  Ref<AudioEmitter> attackSound;

  bool summonedToBoat = false;

 private:
  struct Behaviour;
  enum class AttackState { None, Readying, Ready, Attacking, Finished };

  static constexpr int kFarm = Animator::StringToHash("Farm");
  static constexpr int kForage = Animator::StringToHash("Forage");
  static constexpr int kWinter = Animator::StringToHash("Winter");
  static constexpr int kAttacking = Animator::StringToHash("Attacking");
  static constexpr int kAttack = Animator::StringToHash("Attack");

  // Deciding (farmer_behaviour.cpp)
  ISkein<> CreateBehaviour();
  State SelectState();
  void OnStateChange(int previous, int next);
  bool ShouldPlayerControl() const { return isControlled() && !_shouldPlayerFarm; }
  bool ShouldFarm() const { return _shouldPlayerFarm && hasFarmableField(); }
  bool ShouldFlee();
  bool ShouldAttack();
  float GetIdlePosition() const;

  bool hasFarmableField() const;
  void DropForageJob();
  void TryAttackDamage();
  void ResetAttackState();
  void FarmForPlayer();
  void StrikeForPlayer();
  void RecvEmbark();

  // Events of the clips
  void OnAnimAttackReady();
  void OnAnimAttack();
  void OnAnimAttackFinished();
  void OnForageStart() { _isForaging = true; }
  void OnForageSound();
  void OnForageComplete();

  float _walkSpeed = 0.f;
  float _runSpeed = 0.f;
  float _fleeSpeed = 1.5f;
  float _farmTime = 0.f;    ///< Seconds of one stroke in the field.
  float _forageTime = 0.f;  ///< Seconds of one step at a bush.
  float _fleeRange = 0.f;   ///< Also how far it sees.
  float _fleeRangeOutsideDominion = 0.f;
  float _borderPadding = 20.f;  ///< How far beyond the borders it still feels at home.
  bool _shelterAtFarmsWinter = true;

  bool _canAttack = false;
  float _attackCooldown = 0.f;
  int _attackDamage = 0;
  float _attackRange = 0.f;
  float _attackReadyRange = 0.f;          ///< An enemy this near makes it raise the scythe.
  float _attackSuccessProbability = 1.f;  ///< Of striking without a moment's doubt.
  Rect _hitBox;
  float _startFarmingButtonHoldDuration = 1.f;

  Ref<Character> _character;
  Ref<Mover> _mover;
  UnitAnimator _animator;
  Scanner _enemyScanner;
  ISkein<> behaviour;
  Enlistment _enlistment;

  Ref<Farmland> _farmland;
  Ref<Forageable> _currentJob;
  Ref<Forageable> _queuedJob;
  Ref<AudioEmitter> _playingForageSound;
  bool _isForaging = false;     ///< Still bent over, as the clip has it.
  bool fleeToCampfire = false;  ///< After a fright outside the walls, no farmhouse will do until day.
  bool _lastWinterAnimSend = false;
  bool _isEmbarked = false;

  AttackState _attackState = AttackState::None;
  Ref<Damageable> _attackTarget;
  float _nextAttackTime = 0.f;

  bool _shouldPlayerFarm = false;
  bool _downKeyPressed = false;
  float _startFarmingTimer = 0.f;

  HostCall<> _embark{this, &Farmer::RecvEmbark};
};
