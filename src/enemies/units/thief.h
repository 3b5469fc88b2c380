#pragma once

#include "common/units/scanner.h"
#include "enemies/enemy.h"
#include "enemies/pushable.h"
#include "routine/handles.h"
#include "units/damage_source.h"

class AudioEmitter;
class Droppable;
class PhysicsMaterial;
class PoolSpawner;

struct TrollData : EnemyData {
  PersistentLink loot;
  int state = 0;
};

/// What the troll and the crown stealer share: leaping at a target, snatching what it drops, and running for a portal.
class Thief : public Enemy, public IPushable {
 public:
  float walkSpeed = 0.f;
  float runSpeed = 0.f;
  float lootRange = 5.f;

  DamageSource damageSource = DamageSource::Troll;
  int hitDamage = 0;
  float chargeRange = 4.f;
  float chargeSpeed = 3.f;
  float attackCooldown = 0.f;
  Vector2 chargeJumpForce{5.5f, 2.3f};
  Vector2 wallBounceForce{};
  Vector2 knightBounceForce{};
  Ref<PhysicsMaterial> fastCharsMaterial;  ///< Under its feet during a leap.

  Ref<SceneObject> head;
  Ref<PoolSpawner> gooSpawner;
  Ref<AudioEmitter> chargeSound;
  Ref<AudioEmitter> coinPickupSound;
  Ref<AudioEmitter> toolPickupSound;
  Ref<AudioEmitter> footstepEmitter;
  float footstepAudioChance = 1.f;

  Ref<Droppable> loot() const { return _loot; }
  virtual void PickupLoot(Ref<Droppable> droppable) = 0;
  void DropLoot();
  void PlayFootstep();

  void ReleaseControl() override;
  void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                         bool sprintKeyDoubleTap) override;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Where loot is held, relative to the thief.
  static constexpr Vector3 LootPosition{0.1875f, 0.25f, 0.2f};
  static const int APHolding, APCharge, APRecover;
  /// Sent to the peer only, when the loot is let go: there "Holding" is a flag that no other code clears.
  static const int APHoldingFalse;

  void SetUp() override;
  void DropCargo() override { DropLoot(); }
  virtual void HandleOnDeath();

  /// Fresh from the portal it stumbles along for a moment.
  void StartSlowly();
  void Leap(int direction, float speed, Vector2 force, bool withTrigger = true);
  void RegainFooting();
  /// Straight ahead, if the target is gone.
  int DirectionTo(Ref<SceneObject> target) const;
  /// What a charge at the closest obstacle ahead aims at: the wall or gate that holds its collider, which is the
  /// obstacle itself where the collider lies on its root; else the obstacle's parent. None without an obstacle.
  Ref<SceneObject> ObstacleToCharge();
  /// Remembers something touched in mid-leap, if the thief can hurt it.
  void TryDamage(Ref<Collider> touched);
  bool CanHitColliding() const;
  /// Hangs in the air for a moment, so that a hit can be seen, and then rebounds from the target's surface.
  void ReboundFrom(DamageSurface surface);

  bool IsFrozen() const;
  /// Starts the frost; the caller has made sure that it is not frozen already.
  Task Freeze(float duration, Color color);

  void Carry(Ref<Droppable> droppable);
  /// The loot is the thief's, and is about to be lifted.
  virtual void OnSeized(Ref<Droppable>) {}
  /// Walks to `_targetLoot`, until it is there or somebody else has it.
  Routine::Steps RunToLoot();
  /// The whole way out: to a portal, where the loot is lost, or else off into the wilds. Ends with the despawn.
  Routine::Steps RunHome();
  virtual float RetreatSpeed(bool hasPortal) const = 0;
  virtual float RetreatPosition(Ref<Portal> portal) const;
  /// The loot has reached a portal.
  virtual void LoseLoot();
  /// The crown among the loot is lost to the realm.
  void LoseCrown();
  void DestroyLoot();

  /// Whether a crown that it has got away with is lost only once the island has finished loading.
  virtual bool HoldsCrownLossWhileLoading() const { return false; }
  /// Who the chronicle says stole the crown.
  virtual EnemyType KindForChronicle() const = 0;
  void BecomeUnstoppable();

  TrollData SaveWithLoot(int state) const;
  void RestoreLoot(const TrollData& data);

  Ref<Collider> _physicalCollider;
  Scanner _wallScanner;
  Ref<Droppable> _targetLoot;
  Ref<Droppable> _loot;
  Ref<Damageable> _collidingDamageable;
  TaskHandle pauseMotion;
  float _chargeTime = 0.f;
  float _pushForceMultiplier = 1.f;
  float _personalFreezeRecoveryTime = 0.f;

 private:
  Task PauseMotion(Vector2 velocityAfter);
  Task PickupCrown(Ref<Crown> crown);
  void HandleCrownLoss(Ref<Crown> crown);

  int _initialPhysicalLayer = 0;
  Ref<PhysicsMaterial> _walkingMaterial;
  float _lastFrozenTime = -Mathf::Infinity;
  bool _controllableSprinting = false;
  TaskHandle _crownSequence;
};
