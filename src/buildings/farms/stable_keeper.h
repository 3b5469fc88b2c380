#pragma once

#include "common/units/scanner.h"
#include "common/units/state_machine.h"
#include "net/sync/animation_sync.h"
#include "saves/persistent.h"

class Damageable;
class Farmhouse;
class Mover;

struct StableKeeperSaveData {
  PersistentLink stable;
};

/// Looks after one steed's place in a stable, and takes a pitchfork to any enemy that comes near. The host runs him.
class StableKeeper : public Component, public Persistent::IBehaviour, public IAnimReceiver {
 public:
  enum class State { Idle, Attack };
  enum class AttackState { None, Readying, Ready, Attacking };

  bool IsAssignedToStable() const { return bool(currentStable); }
  /// The nearest stable that has a place for a keeper.
  Ref<Farmhouse> GetClosestStable() const;
  /// Does nothing unless he has no stable and this one has a place.
  void AssignToStable(Ref<Farmhouse> stable);
  /// `hitBox` is in his own space.
  void DoDamageArea(Rect hitBox, int damage, Vector2 force);
  /// From the animation, when the fork is raised.
  void OnAnimAttackReady();

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  float walkSpeed = 0.f;
  float stableIdleDistance = 0.f;
  float campfireIdleDistance = 0.f;

  float enemySightRange = 0.f;
  float attackRange = 0.f;
  float attackCooldown = 0.f;
  float attackSuccessProbability = 0.f;  ///< That he strikes without hesitating.
  int attackDamage = 0;
  Vector2 attackDamageForce{0.f};
  int maxNumHitEnemies = 0;

 private:
  StateMachine::Steps Idle();
  StateMachine::Steps Attack();
  bool ShouldAttack() { return enemyScanner.IsAny(); }
  void Strike();
  void ShowReady(bool ready);
  void OnChangeState(State from);

  Ref<Mover> mover;
  Ref<Animator> animator;
  Ref<AnimationSync> animSync;
  Ref<Damageable> damageable;
  StateMachine fsm;
  Scanner enemyScanner;

  Ref<Farmhouse> currentStable;
  AttackState attackState = AttackState::None;
  float nextAttackTime = 0.f;
};
