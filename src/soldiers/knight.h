#pragma once

#include "citizens/controllable_citizen.h"
#include "citizens/habits/enlistment.h"
#include "citizens/habits/tool_search.h"
#include "citizens/habits/unit_animator.h"
#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "common/units/side.h"
#include "common/units/state_machine.h"
#include "net/authority_req.h"
#include "net/sync/animation_sync.h"
#include "powers/ruler_area_effect_buff.h"
#include "saves/persistent.h"
#include "soldiers/formation_unit.h"

class Archer;
class AudioEmitter;
class Berserker;
class Boat;
class Character;
class Coin;
class Damageable;
class DroppableShield;
class HelPuzzlePillar;
class Mover;
class PayableShield;
class PushablePusher;
class TrailRenderer;
enum class DamageSource;

struct KnightData {
  Side side = Side::Left;
  int rank = 0;
  int state = 0;
  PersistentLink shieldShop;
  bool bannerless = false;
  int additionalFollowers = 0;
  bool despawnOnLoad = false;
};

/// A squire or, once he has armour, a knight. He leads a band of archers: to the wall by night, out in front of it by
/// day, and against a portal when the monarch orders the charge. The coins in his purse are his hit points.
class Knight : public Component,
               public Persistent::IBehaviour,
               public IControllable,
               public IAuthorityReq,
               public IAnimReceiver,
               public IFormationUnit,
               public IRulerAreaEffectBuff,
               public ControllableCitizen {
  REFLECTED

 public:
  /// The numbers are in the saves.
  enum class State { Stand, GoToWall, Assemble, Charge, GrabCoin, GrabArmor, InFormation, Embarking, GoingToPillar };

  State state() const { return _fsm.current<State>(); }
  bool needsArmor() const { return _needsArmor; }

  // The band
  void AddArcher(Ref<Archer> archer);
  void RemoveArcher(Ref<Archer> archer) { _archers.erase(archer); }
  int numArchers() const { return static_cast<int>(_archers.size()); }
  Color primaryColor() const;
  Color secondaryColor() const;

  // Orders
  bool CanCharge() const;
  void DoCharge();
  void OfferItem(Ref<HelPuzzlePillar> pillar) { helPuzzlePillar = pillar; }
  /// He boards at once, and his band after him.
  void Embark(Ref<Boat> boat);

  // Promotions
  /// Takes his side and colours from the shield's stand.
  void GrabShield(Ref<DroppableShield> shield);
  /// Hands a squire's post, band and stand on to the knight that he becomes.
  static void OnKnightPromote(Ref<Knight> squire, Ref<Knight> newKnight);

  void ActivateStatueBuff();
  void ActivateBuff(float duration, float attackCooldownReductionInSeconds) override;

  std::span<const FormationUnitType> GetFormationUnitTypes() const override;
  bool CanJoinFormation(FormationType type, Side formationSide) const override;
  bool TryRecruit(Ref<Formation> formation) override;
  Ref<Formation> GetFormation() const override { return _currentFormation; }
  bool HasFormation() const;
  void OnLeaveFormation() override;
  void OnFormationInspire() override { _animator.Trigger(kRally); }
  void OnFormationRush() override { SetPushing(true); }
  void OnFormationRushEnd() override { SetPushing(false); }

  void ReceiveInput(InputPlayer& input) override;
  void ReleaseInput() override { _beingControlled = false; }
  void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                         bool sprintKeyDoubleTap) override;
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) override;

  void SetAnimation(int animCode) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnTriggerStay(Ref<Collider> other) override;

  float returnToWallTime = 23.f;  ///< The hour by which he is back.
  float armorScanInterval = 5.f;
  float armorScanDistance = 500.f;
  bool useSkinColorForRecolorB = false;  ///< His face shows; otherwise that colour is the banner's second.
  Ref<AudioEmitter> slashSound;

  Side side = Side::Left;
  int rank = 0;                   ///< His place among the knights of his side, from 1.
  Ref<PayableShield> shieldShop;  ///< The stand that his shield came from.
  Ref<HelPuzzlePillar> helPuzzlePillar;
  bool summonedToBoat = false;
  bool bannerless = false;  ///< He came by boat, so no stand here is his.
  bool statueBuffActive = false;

  // What his archers go by
  bool holdFire = false;
  bool isRetreating = false;

 private:
  static constexpr int kSlash = Animator::StringToHash("Slash");
  static constexpr int kBlock = Animator::StringToHash("Block");
  static constexpr int kRally = Animator::StringToHash("Rally");
  static constexpr int kLand = Animator::StringToHash("Land");
  static constexpr int kRetreat = Animator::StringToHash("Retreat");
  static constexpr int kIdleness = Animator::StringToHash("Idleness");
  static constexpr int kStand = Animator::StringToHash("Stand");

  /// A copy, for walks during which archers come and go.
  std::vector<Ref<Archer>> band() const;
  void ChooseSideByBoat();
  void FetchArchers();
  void DismissBand();
  void TryRecruitAdditionalFollowers(int amount);
  void DisbandAdditionalFollowers();
  void SetRetreating(bool retreat);
  void EndRetreat();
  void SetPushing(bool pushing);
  bool AreEnemiesNear() const;
  void HandleOnPickupCoin();
  void HandleOnReceiveDamage(int damage, Ref<SceneObject> damager, DamageSource source);
  /// With `keepOutfitSecondary` his outfit keeps its second colour.
  void Wear(Color primary, Color secondary, bool keepOutfitSecondary = false);
  void RefreshColours();
  /// As RefreshColours, but leaving the second colours that a save has given him and his band.
  void ColourAfterLoad();
  Task BoardBand(Ref<Boat> boat);
  Task BoardLatecomer(Ref<Archer> archer);
  void RecvEmbark();

  // Fighting
  bool ShouldSlash();
  Task Slash();
  void OnAnimSlash();

  // The states (knight_behaviour.cpp)
  void BuildStateMachine();
  bool ShouldCharge() const { return _shouldCharge; }
  bool ShouldGotoFormation() const { return HasFormation() && !_armorSearch.HasTarget(); }
  bool ShouldEmbark() const;
  bool ShouldGoToPillar() const { return bool(helPuzzlePillar); }
  bool ShouldGrabCoin();
  bool ShouldGrabArmor();
  bool ShouldGrabArmorCloseToBase();
  bool ShouldGoToWall() const;
  bool ShouldAssemble();
  float GetTargetPos() const;
  StateMachine::Steps Stand();
  StateMachine::Steps GoToWall();
  StateMachine::Steps Assemble();
  StateMachine::Steps Charge();
  StateMachine::Steps GrabCoin();
  StateMachine::Steps GrabArmor();
  StateMachine::Steps RunFor(Ref<Droppable> item, bool leavingIsLosing);
  StateMachine::Steps InFormation();
  StateMachine::Steps MoveToEmbark();
  StateMachine::Steps MoveToPillar();

  float _walkSpeed = 0.65f;
  float _runSpeed = 1.4f;
  float _retreatSpeed = 1.f;
  float _distanceFromWall = 0.f;  ///< For each rank.
  FloatRange _distanceFromPortal{2.5f, 4.f};
  bool _needsArmor = true;
  int _maxArchers = 0;
  int _numAdditionalChargeFollowers = 0;  ///< Berserkers.
  float _awarenessRange = 0.f;
  float _coinScanRange = 0.f;
  bool _harmless = false;
  float _slashRange = 0.f;
  float _slashCooldown = 1.2f;
  int _attackDamage = 0;
  Rect _hitBox;
  float _statueBuffSlashCooldown = 0.f;
  int _statueBuffMaxCoins = 0;
  Ref<AudioEmitter> _pickupCoinSound;
  Ref<TrailRenderer> _trail;

  Ref<Character> _character;
  Ref<Mover> _mover;
  Ref<Damageable> _damageable;
  Ref<PushablePusher> _pusher;  ///< Optional.
  UnitAnimator _animator;
  Scanner _enemyScanner;
  Scanner _coinScanner;
  StateMachine _fsm;
  Enlistment _enlistment;
  ToolSearch _armorSearch;

  OrderedSet<Ref<Archer>> _archers;
  std::vector<Ref<Berserker>> _additionalFollowers;
  Ref<Formation> _currentFormation;
  Ref<Damageable> _enemy;
  Ref<Coin> _targetCoin;
  float _cooldown = 0.f;
  float _lastArcherFetch = 0.f;
  bool _shouldCharge = false;
  bool _chargingWithoutArchers = false;
  bool _beingControlled = false;
  bool _wasPromoted = false;
  bool _embarked = false;

  HostCall<float, float> _buff{this, &Knight::ActivateBuff};
  HostCall<> _embark{this, &Knight::RecvEmbark};
};
