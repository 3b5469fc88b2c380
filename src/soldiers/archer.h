#pragma once

#include "citizens/controllable_citizen.h"
#include "citizens/habits/enlistment.h"
#include "citizens/habits/tool_search.h"
#include "citizens/habits/unit_animator.h"
#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "common/units/side.h"
#include "net/authority_req.h"
#include "net/sync/animation_sync.h"
#include "powers/ruler_area_effect_buff.h"
#include "routine/handles.h"
#include "saves/persistent.h"
#include "soldiers/formation_unit.h"

class Arrow;
class AudioEmitter;
class Boat;
class Character;
class Coin;
class Damageable;
class GuardSlot;
class HelPuzzlePillar;
class Knight;
class Mover;
class NpcShieldUser;
class PushablePusher;
class Rigidbody;
class UnlockNewRulerStatue;

struct ArcherData {
  PersistentLink tower;
  PersistentLink knight;
  Side guardSide{};
  int guardDepth = 0;
  int desiredAttackMode = 0;
  bool despawnOnLoad = false;
};

/// The citizen with a bow. Left to himself he hunts by day and stands behind the wall by night; the realm may post him
/// in a guard slot or give him to a knight, and then he wears its colours. Shooting runs beside whatever else he does.
class Archer : public Component,
               public Persistent::IBehaviour,
               public IAuthorityReq,
               public IAnimReceiver,
               public INetSpawnable,
               public IFormationUnit,
               public IRulerAreaEffectBuff,
               public ControllableCitizen {
  REFLECTED

 public:
  /// Only an archer that can carry a shield ever leaves Ranged.
  enum class AttackMode { Ranged, Melee, Shield };
  enum class State {
    Stand = 1,
    FollowKnight = 2,
    GoToTower = 4,
    GoToWall = 8,
    Hunt = 16,
    GrabCoin = 32,
    Flee = 64,
    Held = 128,
    Grabbed = 256,
    Inert = 512,
    InFormation = 1024,
    FreeRuler = 2048,
    GrabShield = 4096,
    SwitchWeapons = 8192,
    GoToOfferingPillar = 16384,
    PlayerControl = 32768
  };

  State state() const;

  // Postings
  /// Neither in a slot nor with a knight, and free to move.
  bool isAvailable() const { return !_knight && isAtLarge(); }
  bool isKnightSoldier() const { return _knight && isAtLarge(); }
  /// `jobObject` is a knight or a guard slot.
  bool IsAvailableForJob(Ref<SceneObject> jobObject) const;
  void AssignJob(Ref<SceneObject> jobObject);
  /// The side he defends; neither until the realm has placed him.
  Side side() const { return _guardSide; }
  void SetGuardSide(Side side, int depth);
  /// His own spot behind the wall.
  float GetWallTargetPos() const;

  Ref<GuardSlot> guardSlot() const { return _guardSlot; }
  bool inGuardSlot() const { return _inGuardSlot; }
  /// Sends him to the slot, which he enters when he gets there.
  void SetGuardSlot(Ref<GuardSlot> slot);
  void EnterGuardSlot(Ref<GuardSlot> slot);
  void ExitGuardSlot();
  void SendOccupyGuardSlot(int16_t ownerKind, int ownerNetId, int16_t index);
  /// Hides him inside a building that draws a figure of its own.
  void SetHideStatus(bool hidden);

  Ref<Knight> knight() const { return _knight; }
  void SetKnight(Ref<Knight> knight);
  /// With `swap` he keeps the soldier's look for the next knight.
  void RemoveFromKnight(bool swap);
  void SetRetreatFacing(bool retreat);
  /// Makes a knight's archer stand still for a few seconds.
  void Hold();

  // Errands
  void ReleaseRuler(Ref<UnlockNewRulerStatue> statue) { newRulerStatue = statue; }
  void CancelReleaseRuler(Ref<UnlockNewRulerStatue>) { newRulerStatue = nullptr; }
  void OfferItem(Ref<HelPuzzlePillar> pillar) { helPuzzlePillar = pillar; }
  void CancelItemOffering(Ref<HelPuzzlePillar> pillar);

  void Embark(Ref<Boat> boat);
  /// Only enters him in the boat's list of passengers.
  void BoardArcher(Ref<Boat> boat);

  // Looks and weapons
  void ConvertToHunter();
  void ConvertToSoldier();
  bool isWearingBannerColor() const { return _isWearingBannerColor; }
  /// He has changed weapons only when the clip says so.
  void SetDesiredAttackMode(AttackMode mode, bool forced = false);
  void ToggleAttackMode();

  std::span<const FormationUnitType> GetFormationUnitTypes() const override;
  bool CanJoinFormation(FormationType type, Side side) const override;
  bool TryRecruit(Ref<Formation> formation) override;
  Ref<Formation> GetFormation() const override { return _currentFormation; }
  void OnLeaveFormation() override;
  void OnFormationRush() override { SetPushing(true); }
  void OnFormationRushEnd() override { SetPushing(false); }

  void ActivateBuff(float duration, float attackCooldownReductionInSeconds) override;

  void AssumeControl(int playerId, Ref<IUnitController> unitController) override;
  void ReleaseControl() override;
  void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                         bool sprintKeyDoubleTap) override;
  /// A tap shoots or strikes; a hold changes weapons.
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) override;

  void SetAnimation(int animCode) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void OnRemoteSpawn() override { ReceiveGuardState(false); }
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnTriggerStay(Ref<Collider> other) override;

  // Moving
  float walkSpeed = 0.f;
  float runSpeed = 0.f;
  float fleeRange = 4.f;
  float returnToWallTime = 23.f;  ///< The hour by which he is back.
  FloatRange distanceFromWall;
  FloatRange distanceFromKnight;
  float knightFollowDistance = 0.3f;  ///< His own place in that range, which the knight sets.
  FloatRange borderHuntRange;         ///< How far beyond the border he looks for game.
  float maxPursueDistance = 0.f;      ///< How far into the forest he follows it.
  float coinPickupRange = 0.f;
  float shieldSpotRange = 20.f;
  float shieldScanInterval = 2.f;

  // Shooting
  Ref<Arrow> arrowPrefab;
  bool harmless = false;
  float shootRange = 8.f;
  float towerShootRange = 12.f;
  float maxForce = 0.f;  ///< An arrow's speed.
  float maxError = 0.f;  ///< The share by which that may be off.
  float maxLead = 5.f;   ///< The most he aims ahead of a moving target.
  int minAttempts = 0;   ///< Shots in a volley, from this to one less than `maxAttempts`.
  int maxAttempts = 0;
  float shootPrepTime = 0.f;
  float shootIntervalTime = 0.f;
  float shootCooldownTime = 0.f;
  float shootCooldownWithKnightTime = 0.f;
  float perfectArrowProbability = 0.5f;  ///< Once the archers' statue is active.
  float dropInWaterProbability = 0.f;

  // For a monarch who drives him
  Ref<SceneObject> pseudoTarget;
  float playerShootCooldownTime = 0.f;
  float playerAttackCooldownTime = 0.f;

  Ref<AnimatorController> hunterAnimator;
  Ref<AnimatorController> soldierAnimator;
  Ref<AudioEmitter> climbTowerSound;
  Ref<AudioEmitter> shootSound;
  Ref<AudioEmitter> buffedShootSound;
  Ref<AudioEmitter> meleeSound;

  Ref<UnlockNewRulerStatue> newRulerStatue;  ///< The cage he was sent to shoot open.
  Ref<HelPuzzlePillar> helPuzzlePillar;      ///< Where he was sent to give up his bow.

 private:
  struct Behaviour;

  static constexpr int kPrepare = Animator::StringToHash("Prepare");
  static constexpr int kShoot = Animator::StringToHash("Shoot");
  static constexpr int kShootPerfect = Animator::StringToHash("ShootPerfect");
  static constexpr int kStand = Animator::StringToHash("Stand");
  static constexpr int kAttack = Animator::StringToHash("Attack");
  static constexpr int kUseSpear = Animator::StringToHash("UseSpear");
  static constexpr int kUseShield = Animator::StringToHash("UseShield");
  static constexpr int kIdleness = Animator::StringToHash("Idleness");
  static constexpr int kSpeed = Animator::StringToHash("Speed");

  bool isAtLarge() const;
  bool hasShield() const;
  void TakeFreeBoatSlot();
  void VacateGuardSlot();
  void ReturnToSlotOf(Ref<SceneObject> tower);
  void Interrupt(State next);
  void SetPerched(bool perched);
  void SetEnemyScanRange(float range);
  void SetLook(Ref<AnimatorController> look, bool isSoldier);
  void SetAttackModeAnimation(AttackMode mode);
  void SetFormation(Ref<Formation> formation);
  void SetPushing(bool pushing);
  void HandleOnGrabbed();

  // Deciding (archer_behaviour.cpp)
  ISkein<> CreateBehaviour();
  State SelectState();
  void OnStateChange(int previous, int next);
  bool ShouldPlayerControl() const { return isControlled(); }
  bool ShouldSwitchWeapons() const { return _desiredAttackMode != _attackMode; }
  bool ShouldFlee();
  bool ShouldGoToWall() const;
  bool ShouldHunt() const;
  bool ShouldGrabCoin();
  bool ShouldGrabShield();
  bool isPreyWorthPursuing();
  Task GiveUpBow();

  // Fighting (archer_combat.cpp)
  void CreateCombatRoutines();
  bool hasBowReady() const { return _attackMode == AttackMode::Ranged && !ShouldSwitchWeapons(); }
  void UpdateCombat();
  void StopFighting();
  bool CanShootAt(Ref<SceneObject> enemy) const;
  bool ShouldShootEnemy();
  bool ShouldShootWildlife();
  bool ShouldAttackEnemy();
  Routine::Steps Shoot();
  Routine::Steps Attack();
  void StartVolley();
  void DrawBow();
  bool RollPerfectShot() const;
  void FireArrow(int direction, bool perfectShot);
  float CooldownAfterVolley() const;
  void StartMeeleAttack();
  void TryMeeleDamage();
  void AttackForPlayer();
  Task PlayerShoot();
  void OnAnimAttack();
  void OnAnimAttackModeRanged() { _attackMode = AttackMode::Ranged; }
  void OnAnimAttackModeMelee() { _attackMode = AttackMode::Melee; }
  void OnAnimAttackModeShield() { _attackMode = AttackMode::Shield; }

  // The peer (archer_network.cpp)
  void SendGuardState(bool isSoldier) const;
  void RecvGuardState();
  void ReceiveGuardState(bool isSoldier);
  void SendPosition() const;
  void RecvOccupyGuardSlot(CRPCType ownerKind, int ownerNetId, int index);
  Task SetGuardSlotClient(CRPCType ownerKind, int ownerNetId, int index);
  void RecvEmbark();
  void RecvAbsFace(bool facesRight);

  float _meleeAttackRange = 1.2f;
  float _meleeAttackPredictAheadTime = 0.3f;
  float _meleeCooldown = 2.f;
  int _meleeDamage = 3;
  int _meleeMaxHitsPerAttack = 3;
  Rect _hitBox;
  float _switchWeaponsButtonDuration = 0.f;

  Ref<Character> _character;
  Ref<Mover> _mover;
  Ref<Rigidbody> _rigidbody;
  Ref<Damageable> _damageable;
  Ref<NpcShieldUser> _shieldUser;  ///< Optional, as is the pusher.
  Ref<PushablePusher> _pusher;
  UnitAnimator _animator;
  Scanner _enemyScanner;
  Scanner _wildlifeScanner;
  Scanner _coinScanner;
  ISkein<> behaviour;
  ISkein<> shoot;
  ISkein<> attack;
  Enlistment _enlistment;
  ToolSearch _shieldSearch;

  Side _guardSide{};
  int _guardDepth = 0;
  float _guardPos = 0.f;  ///< His place in the band behind the wall, from 0 to 1.
  float _avoidPortalRange = 10.f;
  Ref<GuardSlot> _guardSlot;
  bool _inGuardSlot = false;
  Ref<Knight> _knight;
  Ref<Formation> _currentFormation;
  bool _isWearingBannerColor = false;

  AttackMode _desiredAttackMode = AttackMode::Ranged;
  AttackMode _attackMode = AttackMode::Ranged;
  float _cooldown = 0.f;
  Ref<SceneObject> _shootingTarget;
  Ref<SceneObject> _huntingTarget;
  Ref<Damageable> _meleeTarget;
  Ref<Coin> _targetCoin;
  bool _meleeAttackPlaying = false;  ///< The clip has reached the blow.

  struct {
    bool isPressed = false;
    bool hasChangedWeapon = false;  ///< During this hold.
    float heldFor = 0.f;
  } _button;
  float _nextPlayerShot = 0.f;
  float _nextPlayerStrike = 0.f;

  HostCall<RawArguments> _guardState{this, &Archer::RecvGuardState};
  HostCall<int16_t, int, int16_t> _occupyGuardSlot{this, &Archer::RecvOccupyGuardSlot};
  HostCall<> _embark{this, &Archer::RecvEmbark};
  HostCall<bool> _absFace{this, &Archer::RecvAbsFace};
  HostCall<float, float> _buff{this, &Archer::ActivateBuff};
  HostCall<bool> _hideStatus{this, &Archer::SetHideStatus};
};
