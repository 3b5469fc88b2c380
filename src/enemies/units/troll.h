#pragma once

#include "common/units/ranges.h"
#include "enemies/units/thief.h"

class Dog;
class Sprite;

/// The common enemy. It makes for the crown, charges whatever stands in its way, and carries off anything it finds
/// on the ground. A tough one wears a mask, which falls off at its last hit point.
class Troll : public Thief {
 public:
  enum class State {
    Chase = 1,
    GrabLoot = 2,
    Retreat = 4,
    Charge = 8,
    Stunned = 16,
    Birthing = 32,
    Idle = 64,
    Frozen = 128,
    PlayerControl = 256
  };

  float lootSpeed = 0.f;
  float angryCooldown = 40.f;  ///< How long it runs instead of walking after a charge.
  FloatRange stunRecoveryTime{1.f, 2.f};
  bool hasRecovery = true;  ///< It needs `attackCooldown` to get up after a charge.
  float birthTime = -1.f;   ///< For a citizen turning into a troll.
  float idleChance = -1.f;
  float idleTime = 2.f;
  Ref<SceneObject> pseudoTarget;  ///< What a driven troll charges at: a point ahead of it.

  bool lootCrownOnly = false;
  bool ignoreCoins = false;
  bool ignoreClone = false;  ///< It has seen through a ruler's double.
  bool isInfectedCitizen = false;

  int toughTrollHealth = 4;
  int toughTrollWallDamage = 3;
  bool canHaveMask = true;
  Ref<SceneObject> maskPrefab;
  std::vector<Ref<Sprite>> maskSprites;
  Color cloakColor;
  Color skinColor;

  Troll() { footstepAudioChance = 0.25f; }

  State state() const;
  Ref<SceneObject> mask() const { return _mask; }
  void MakeToughTroll();
  void SetRecolorColors(Color newCloakColor, Color newSkinColor);
  void PickupLoot(Ref<Droppable> droppable) override;

  void OnFreeze(float freezeDuration, Color freezeColor) override;
  void OnPush(Vector2 velocity) override;
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) override;
  void SetAnimation(int animCode) override;

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnTriggerEnter(Ref<Collider> other) override;
  void OnTriggerStay(Ref<Collider> other) override;

 private:
  REFLECTED;
  struct Behaviour;

  /// The loot search looks at no more than this many items on the ground at once, all trolls sharing the room.
  static constexpr size_t LootSearchRoom = 250;
  static std::array<Ref<Droppable>, LootSearchRoom> sharedTargetToolBuffer;

  void SetUp() override;
  void CreateBehaviour();
  bool IsStunned() const;
  int HeadingToTarget() const { return targX > x() ? 1 : -1; }
  bool ShouldRetreat() const { return _loot || shouldRetreat; }
  bool ShouldGrabLoot();
  bool DroppableSearchCondition(Ref<Droppable> droppable) const;
  bool TargetPrioritySearchCondition(Ref<Damageable> target) const;
  bool TargetIgnoreSearchCondition(Ref<Damageable> target) const;
  Ref<SceneObject> FindPriorityChargeTarget();
  Ref<SceneObject> FindOtherChargeTarget();
  bool IsTouchingGround() const;
  void Jump(Ref<SceneObject> target);
  /// Contacts are the host's to judge; a client that gets one is out of step and leaves it alone.
  void TryDamage(Ref<Collider> touched);
  void ApplyCollisionDamage(Ref<Damageable> target);

  float RetreatSpeed(bool hasPortal) const override;
  float RetreatPosition(Ref<Portal> portal) const override;
  void LoseLoot() override;
  bool RecordStolenCompanion();
  bool HoldsCrownLossWhileLoading() const override { return true; }
  EnemyType KindForChronicle() const override { return _mask ? EnemyType::ToughTroll : EnemyType::TrollWeak; }
  void OnSeized(Ref<Droppable> droppable) override;
  Task PickupDog(Ref<Dog> dog);

  void HandleOnDeath() override;
  void HandleOnReceiveDamage();
  void MaskUpdate();
  void RecvMaskUpdated(int netId, uint8_t index);
  bool Wear(Ref<SceneObject> newMask, size_t look);
  Task UnFreeze(float duration, Color color);
  void SpawnBeggar();

  ISkein<State> behaviour;
  Ref<SceneObject> _faceGlow;
  Ref<SceneObject> _mask;
  bool _needsMaskUpdate = false;
  bool _shouldCharge = false;  ///< A driving player has asked for one.
  float _waveTargetOffset = 0.f;
  float _angryTimeout = 0.f;
  float _currentWalkSpeed = 0.f;  ///< Chosen by the last stretch of the chase.
  float targX = 0.f;              ///< Where the last stretch of the chase headed.
  float _lastPushedTime = -Mathf::Infinity;
  float _personalStunRecoveryTime = 0.f;

  TaskHandle _thawing;
  HostCall<int, uint8_t> _maskCall{this, &Troll::RecvMaskUpdated};
};
