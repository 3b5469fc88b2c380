#pragma once

#include "citizens/habits/unit_animator.h"
#include "citizens/pets/cat_status.h"
#include "common/units/ranges.h"
#include "common/units/state_machine.h"
#include "net/sync/animation_sync.h"
#include "saves/persistent.h"

class AudioEmitter;
class Droppable;
class Farmhouse;
class Forest;
class Mover;
class Player;

struct CatSaveData {
  PersistentLink followingPlayer;
  PersistentLink farmHouse;
  Color color;
  bool domesticated = false;
};

/// A cat. It roams the woods until the cat cart lures it to a farm, where it then hunts mice, plays with coins and
/// sleeps.
class Cat : public Component, public Persistent::IBehaviour, public IAnimReceiver, public IRPCable {
  REFLECTED

 public:
  using CatSaveStatusData = ::CatSaveStatusData;
  enum class State { Roaming, Fleeing, Following, FarmCating, Grabbed };

  /// The forest with an edge nearest to `x`. A walled one is one whose right edge lies inside the realm's border.
  static Ref<Forest> FindClosestSuitableForest(float x, float minSize, bool walledForest);

  /// For a stolen cat that a fallen portal gives back.
  void SetFromSavedState(const CatSaveStatusData& data);
  State state() const { return fsm.current<State>(); }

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

  float walkSpeed = 0.f;
  float playSpeed = 0.f;
  float runSpeed = 0.f;
  bool onlyRoamInWalledForests = false;
  Ref<AudioEmitter> scaredSound;

  // The coat is taken from both at one random point.
  Gradient colorA;
  Gradient colorB;
  std::vector<Color> catColors;  ///< For `color`.

  // The cat cart
  float startFollowDistance = 0.f;
  float stopFollowDistance = 0.f;
  FloatRange followDistance;
  Ref<SceneObject> followEffect;
  Ref<AudioEmitter> followPlayerSound;

  // Coins
  float playWithCoinCooldown = 0.f;
  float coinVisibleDistance = 0.f;  ///< Ahead; half as far behind.
  float coinPawnsXOffset = 0.f;
  IntRange numberOfPlaysPerCoin;
  FloatRange playPushForceX;
  FloatRange playPushForceY;
  float coinInWaterChance = 0.f;  ///< For each push, while a monarch is watching.
  float coinInWaterPlayerDistance = 0.f;

  // Mice
  float catchMouseCooldown = 0.f;
  float catchMouseChance = 0.f;  ///< That a pounce leaves a coin.
  IntRange mouseCatchAttempts;
  Vector2 mouseCoinOffset;
  FloatRange mouseCoinXForce;
  FloatRange mouseCoinYForce;

  Color color;  ///< Kept in the records, and never drawn.
  bool domesticated = false;
  Ref<Farmhouse> farmHouse;

 private:
  static constexpr int kCatch = Animator::StringToHash("Catch");
  static constexpr int kPlay = Animator::StringToHash("Play");
  static constexpr int kGrabbed = Animator::StringToHash("Grabbed");
  static constexpr int kJumping = Animator::StringToHash("Jumping");
  static constexpr int kSleeping = Animator::StringToHash("Sleeping");

  // The states (cat_behaviour.cpp)
  void BuildStateMachine();
  void OnChangeState(State from);
  bool ShouldFlee() const;
  bool ShouldFollow() const;
  bool ShouldFarmCat() const { return bool(farmHouse); }
  StateMachine::Steps Roam();
  StateMachine::Steps Flee();
  StateMachine::Steps Follow();
  StateMachine::Steps FarmCat();
  StateMachine::Steps BeCarried();
  StateMachine::Steps StrollToFarm();
  StateMachine::Steps HuntMice();
  StateMachine::Steps PlayWithCoin();
  StateMachine::Steps Sleep();

  Ref<Player> FindClosestCatCartPlayer(float maxDist = Mathf::MaxValue) const;
  bool TryMoveIntoFarm();
  Ref<Droppable> FindCoinToPlayWith() const;
  bool hasPlayCoin() const;
  void StalkCoin();
  bool PushCoin();
  bool PlayerAndCatLookingAtEachOther() const;
  void ResetPlayCoin();
  void OnGrabbed();
  void OnAnimCatchMouse();
  void OnAnimPlayWithCoin() { playingWithCoin = false; }
  void SpawnFollowEffect();

  Ref<Mover> mover;
  Ref<Droppable> droppable;
  UnitAnimator animator;
  StateMachine fsm;

  Ref<Player> followingPlayer;
  Ref<Droppable> playCoin;
  bool playingWithCoin = false;  ///< Its paw is out.
  float nextPlayWithCoinTime = 0.f;
  float nextCatchMouseTime = 0.f;

  HostCall<> _followEffect{this, &Cat::SpawnFollowEffect};
};
