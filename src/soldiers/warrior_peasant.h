#pragma once

#include "citizens/controllable_citizen.h"
#include "citizens/peasant.h"
#include "saves/persistent.h"

class AudioEmitter;

struct WarriorPeasantData {
  bool despawnOnLoad = false;
};

/// A peasant of the north, who stands and fights where another would run.
class WarriorPeasant : public Peasant, public Persistent::IBehaviour, public ControllableCitizen {
  REFLECTED

 public:
  /// The states that it shares with the peasant have the same numbers.
  enum class State {
    Idling = 1,
    GrabbingTool = 2,
    Fleeing = 4,  ///< The peasant's; the warrior has no such state.
    Stunned = 8,
    Grabbed = 16,
    Inert = 32,
    Attacking = 64,
    PlayerControl = 128
  };

  void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                         bool sprintKeyDoubleTap) override;
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) override;
  void SetAnimation(int animCode) override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  float readyRange = 4.f;  ///< An enemy this near makes it take up the fight.
  float attackRange = 1.f;
  int attackDamage = 1;
  float attackCooldown = 2.f;
  float attackSuccessProbability = 1.f;   ///< Of striking without a moment's doubt.
  int fleeIfMoreThanThisManyEnemies = 3;  ///< Outside the walls.
  Rect hitBox;
  Ref<AudioEmitter> attackSound;

 private:
  struct Behaviour;
  enum class AttackState { None, ReadyingAttack, AttackWait, Attacking, Complete };

  ISkein<> CreateBehaviour() override;
  bool ShouldGrabTool() override;
  void HandleToolPickup(Ref<DroppableTool> tool) override;

  State SelectState();
  void OnStateChange(int previous, int next);
  bool ShouldAttack();
  void FindClosestEnemy();
  void ReadyAttack();
  void TryAttack();
  void ResetAttackState();
  Task StrikeForPlayer();

  // Events of the clips, which move the blow on
  void OnAnimAttackReady();
  void OnAnimAttack();
  void OnAnimAttackFinished();

  int _meleeMaxHitsPerAttack = 3;

  Ref<Damageable> closestEnemy;
  AttackState attackState = AttackState::None;
  float nextAttackTime = 0.f;
};
