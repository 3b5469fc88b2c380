#pragma once

#include "citizens/fisher.h"
#include "citizens/habits/enlistment.h"
#include "citizens/habits/unit_animator.h"
#include "common/units/scanner.h"
#include "net/sync/animation_sync.h"
#include "saves/persistent.h"
#include "soldiers/hiding_spot.h"

class Arrow;
class Character;
class Damageable;
class FixedTransform;
enum class DamageSource;

struct NinjaData {
  Side assignedSide{};
  PersistentLink assignedWall;  ///< Unused, as is the readiness.
  int assignedReadiness = 0;
  bool isFisher = false;
};

/// The citizen with a sword and stars. By day he passes for a fisher; at dusk he hides outside the walls, lets the wave
/// go by and falls on it from behind. When he is beaten he escapes in smoke, as a peasant.
class Ninja : public Fisher,
              public Persistent::IBehaviour,
              public IAnimReceiver,
              public HidingSpot::IHider,
              public IRPCable {
  REFLECTED

 public:
  enum class State {
    ReturningToDojo = 1,
    InDojo = 2,
    PositioningForAmbush = 4,
    HidingForAmbush = 8,
    Ambush = 16,
    Fighting = 32,
    ChaseEnemies = 64,
    Smokebomb = 128,
    GuardDominion = 256,
    Fishing = 512
  };

  State state() const;
  bool isFisher() const { return _isFisher; }
  /// Gives him the side he keeps, on both peers.
  void SendSide(Side newSide);

  /// Whether he must set off to be hidden in time, by way of his dojo.
  bool IsAmbushTime() const;
  Ref<SceneObject> GetDojo() const;
  /// The campfire's x when his side has no dojo.
  float GetDojoPos() const;

  bool IsAvailable() const override;
  void OnHidingSpotDisable(Ref<HidingSpot> spot) override;

  void SetAnimation(int animCode) override;
  /// Sends the code alone, from an empty argument buffer, whatever its caller has written there.
  void PassthroughAnimationSend(int animCode) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  float runSpeed = 0.f;
  float chaseSpeed = 0.f;
  float timeChaseEnemies = 20.f;
  float ambushTime = 20.f;  ///< The hour by which he is hidden.
  float fishingIdleTime = 8.f;
  float enemySpotRange = 12.f;      ///< Ahead.
  float enemyClearanceRange = 6.f;  ///< Behind.
  float lootRange = 1.f;            ///< Loot carried past this near brings him out of hiding at once.

  // The sword
  Rect attackRange;
  int attackDamage = 0;
  Ref<AudioEmitter> ninjaAttackAudio;

  // The stars
  Ref<Arrow> arrowPrefab;
  float rangedAttackRange = 9.f;
  int numStars = 3;
  float timeBetweenArrowReloads = 12.f;
  Vector2 arrowShootForce{16.f, 3.f};
  Vector2 shootPos{0.18f, 0.42f};
  float angularForce = 1.f;

  Ref<SceneObject> smokebombPrefab;
  Ref<AudioEmitter> ninjaSmokeAudio;

 private:
  struct Behaviour;

  static constexpr int catchTrigger = 439058436;
  static constexpr int kOnSlash = Animator::StringToHash("OnSlash");
  static constexpr int kOnSmokebomb = Animator::StringToHash("OnSmokebomb");
  static constexpr int kSmokeOut = Animator::StringToHash("smoke_out");
  static constexpr int kSmokeIn = Animator::StringToHash("smoke_in");
  static constexpr int kIsHiding = Animator::StringToHash("IsHiding");
  static constexpr int kIsFiring = Animator::StringToHash("IsFiring");
  static constexpr int kIsInDojo = Animator::StringToHash("IsInDojo");
  static constexpr int kIsFisher = Animator::StringToHash("IsFisher");
  static constexpr int kStartFishing = Animator::StringToHash("StartFishing");
  static constexpr int kCatch = Animator::StringToHash("Catch");
  static constexpr int kForceFish = Animator::StringToHash("ForceFish");

  // Deciding (ninja_behaviour.cpp)
  ISkein<> CreateBehaviour();
  State SelectState();
  void OnStateChange(int previous, int next);
  Ref<SceneObject> FindClosestEnemy();
  bool IsInSlashDistance(Ref<SceneObject> enemy) const;
  bool IsLootPassing() const;

  void GetHidingSpot();
  void LeaveHidingSpot();
  void SetUntouchable(bool untouchable);
  Routine::Steps Slash();
  void RefillStars();
  void ThrowStar();
  Routine::Steps SmokebombRoutine();
  void Smokeout();
  void PlayAttackAudio();
  void PlaySmokeAudio();

  // Fishing
  void OnStyleSwap(int isFisher);
  void RestoreStyle(bool isFisher);
  ISkein<> DoPreFishing() override { return doPreFishing; }
  ISkein<> DoFishingAction() override { return doFishingAction; }
  ISkein<> DoPostFishing() override { return doPostFishing; }
  ISkein<> OnFishingFinished() override { return onFishingFinished; }
  static Routine::Steps doPreFishing_();
  Routine::Steps doFishingAction_();
  Routine::Steps doPostFishing_();
  Routine::Steps onFishingFinished_();
  void OnFishCaught();
  /// Brings him forward to the water's edge, or back.
  void SetZOverride(bool atWater);
  void SendZOverride(bool atWater);
  void RecvSide(Side newSide) { side = newSide; }

  float _strikeCooldown = 0.7f;
  int _maxEnemiesPerAttack = 4;

  Ref<Character> _character;
  Ref<Damageable> _damageable;
  Ref<FixedTransform> _fixedTransform;
  UnitAnimator _animator;
  Scanner _frontScanner;
  Scanner _behindScanner;
  Scanner _starScanner;
  Enlistment _enlistment;
  ISkein<> behaviour;
  ISkein<> slashRoutine;
  ISkein<> smokebombRoutine;
  ISkein<> doPreFishing;
  ISkein<> doFishingAction;
  ISkein<> doPostFishing;
  ISkein<> onFishingFinished;
  ISkein<> catchRoutine;  ///< The step that waits for the catch.

  DamageSource _originalDamageSource{};
  float cachedRecvZ = 0.f;  ///< His depth when he is not fishing.
  bool _isFisher = false;
  Ref<HidingSpot> _currentHidingSpot;
  Ref<SceneObject> targetEnemy;
  float _nextSlashTime = 0.f;
  int attackDirection = 1;
  int _currentNumStars = 4;  ///< A new ninja brings one more than a refill gives.
  float _starRespawnTime = -1.f;
  float _chaseEnemyTime = 0.f;  ///< Seconds left of the chase.

  HostCall<bool> _zOverride{this, &Ninja::SetZOverride};
  HostCall<int> _setSide{this, &Ninja::RecvSide};
};
