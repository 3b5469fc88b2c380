#pragma once

#include "enemies/units/thief.h"

/// A fast enemy that leaps walls, ignores everybody but the monarch, and takes the crown with one pounce.
class CrownStealer : public Thief {
 public:
  enum class State { Chase = 1, GrabLoot = 2, Retreat = 4, Charge = 8, Frozen = 16, PlayerControl = 32 };

  float jumpSpeed = 3.f;
  Vector2 wallJumpForce{2.f, 7.f};
  float jumpCooldown = 0.f;
  float chaseCooldownTime = 3.f;
  float personalStunRecoveryTime = 0.f;
  Ref<AudioEmitter> slapGroundSound;

  State state() const;
  void PickupLoot(Ref<Droppable> droppable) override;

  void OnFreeze(float freezeDuration, Color freezeColor) override;
  void OnPush(Vector2 velocity) override;
  void AssumeControl(int playerId, Ref<IUnitController> unitController) override;
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) override;
  void SetAnimation(int animCode) override;

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnFixedUpdate() override;
  void OnTriggerEnter(Ref<Collider> other) override;
  void OnTriggerStay(Ref<Collider> other) override;

 private:
  REFLECTED;
  struct Behaviour;

  /// An animator bool that travels to the peer as one of two codes.
  struct MirroredFlag {
    int on;
    int off;
    bool value = false;
  };

  void SetUp() override;
  void SetCourse();
  void HandleOnDeath() override;
  bool ShouldRetreat() const;
  bool ShouldGrabLoot();
  bool FindPriorityChargeTarget();
  bool FindOtherChargeTarget();
  bool IsMidJump() const;
  /// It counts as landed after `airTime` at the latest.
  /// `withTrigger`: the leap's animation is played and sent to the peer, with its sound.
  void Jump(int direction, float speed, Vector2 force, float airTime, bool isPounce, bool withTrigger = true);
  void SetFlag(MirroredFlag& flag, bool value);
  Task DamageWhileDriven();
  /// Strikes what a pounce meets after it has counted as landed, for as long as contacts still count as its.
  Task StrikeOnTheWay();
  void PlaySlapGround();

  float RetreatSpeed(bool hasPortal) const override { return !hasPortal && _loot ? chargeSpeed : runSpeed; }
  EnemyType KindForChronicle() const override { return EnemyType::Stealer; }

  ISkein<State> behaviour;
  Ref<SceneObject> _attackTarget;
  int _direction = 1;
  /// Its crown search looks at no more than this many crowns at once, all stealers sharing the room.
  static constexpr size_t LootSearchRoom = 50;
  static std::array<Ref<Droppable>, LootSearchRoom> sharedLootBuffer;

  bool _shouldJump = false;  ///< A unit taken over as its charge begins leaps back instead.
  TaskHandle _thawing;
  float _lastJumpTime = -Mathf::Infinity;
  float _currentJumpBuffer = 1.5f;
  MirroredFlag _touchedGround{};
  MirroredFlag _pouncingAtPlayer{};
  MirroredFlag _goingDown{};
};
