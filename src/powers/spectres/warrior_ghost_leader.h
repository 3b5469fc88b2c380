/*
 * Declares the leader's states, tuning values and running data. OnUpdate ties the private parts
 * together: IsEnemyNearby fills _enemy, the Should tests read it, and the state machine runs
 * FollowPlayer and Charge by their answers, while Slash works beside them until StopSlashing.
 */
#pragma once

#include "common/units/scanner.h"
#include "common/units/state_machine.h"
#include "powers/spectres/hels_ghost.h"

class TrailRenderer;
class WarriorGhost;
enum class DamageSource;

/// The swordsman at the head of the spectral band. He keeps just ahead of the monarch and charges what comes near.
class WarriorGhostLeader : public HelsGhost {
  REFLECTED

 public:
  enum class State { Stand, FollowPlayer, Charge };

  void AddArcher(Ref<WarriorGhost> archer) { _archers.insert(archer); }
  void RemoveArcher(Ref<WarriorGhost> archer) { _archers.erase(archer); }

  // Overwrites the caller's reference with himself, whatever leader it held.
  void AddToFormation(Ref<WarriorGhostLeader>& spawnedLeader) override { spawnedLeader = this; }
  void KillUnit() override;
  void StartDeathCountdown() override;
  void SetAnimation(int animCode) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void FetchArchers();
  void DetachArchers();
  bool IsEnemyNearby();
  bool ShouldFollowPlayer() const;
  // Tests no distance: Charge ends by itself when ShouldFollowPlayer says he has gone too far.
  bool ShouldCharge() const { return bool(_enemy); }
  bool ShouldSlash() const;
  StateMachine::Steps FollowPlayer();
  StateMachine::Steps Charge();
  Task Slash();
  void StopSlashing() { IsSlashing = false; }
  void HandleOnReceiveDamage(int damageMultiplier, Ref<SceneObject> damager, DamageSource source);

  float _awarenessRange = 0.f;
  float _maxPlayerDistance = 0.f;  ///< Further from the monarch than this, he turns back.
  float _maxChaseDistance = 0.f;
  float _slashRange = 0.f;
  float _slashCooldown = 1.2f;
  int _attackDamage = 0;
  Rect _hitBox;
  int _maxArchers = 0;
  Ref<TrailRenderer> _trail;

  StateMachine _fsm;
  Scanner _enemyScanner;
  // Does not hold the same archer twice; its size against _maxArchers decides whether more are
  // fetched.
  OrderedSet<Ref<WarriorGhost>> _archers;
  Ref<Damageable> _enemy;
  float _cooldown = 0.f;
  // Time of the last request, not of the last arrival.
  float _lastArcherFetch = 0.f;
  bool IsSlashing = false;
};
