#pragma once

#include "common/units/scanner.h"
#include "common/units/state_machine.h"
#include "enemies/enemy.h"

class Character;
class CircleCollider;
class PoolSpawner;
class PositionSync;

struct SquidData : EnemyData {
  int state = 0;
  std::vector<PersistentLink> victims;
};

/// A flyer that floats over the walls, snatches citizens and carries them into a portal. It stays up by flapping
/// whenever it sinks below the height it wants.
class Squid : public Enemy {
 public:
  enum class State { Chase, Retreat, Frozen };

  float scanRange = 8.f;
  float moveSpeed = 1.2f;
  float waveCatchupMoveSpeed = 2.f;  ///< The speed by which the clock plans its wave's arrival.
  float baseAltitude = 3.5f;
  float flyLift = 5.5f;
  float flyDescent = 0.f;  ///< While a driving player holds the pay key.
  float flyDuration = 0.6f;
  float flyCooldown = 0.4f;
  float deadRadius = 0.22f;
  Rect hitBox;
  Ref<SceneObject> hands;
  std::vector<Ref<SceneObject>> carryPositions;  ///< One for each victim it can hold.
  Ref<PoolSpawner> gooSpawner;

  const std::vector<Ref<Character>>& victims() const { return _victims; }
  void DropVictims();
  void OnAnimGrabComplete();

  void HandleOnDayStart() override {}
  void OnFreeze(float freezeDuration, Color freezeColor) override;
  void AssumeControl(int playerId, Ref<IUnitController> unitController) override;
  void ReleaseControl() override;
  void UpdateActionState(int direction, bool startSprint, bool stopSprint, bool sprintKeyPressed,
                         bool sprintKeyDoubleTap) override;
  void UpdatePayState(bool payKey, bool payKeyDown, bool usingTouch) override;
  void SetAnimation(int animCode) override;

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnRemoteSpawn() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void SetUp() override;
  bool IsFull() const { return _victims.size() >= carryPositions.size(); }
  bool ShouldRetreat() const;
  Ref<Character> GetClosestTarget();
  bool TryToSwoopAt(Ref<Character> target);
  /// A citizen in the hands' reach, kept in `_collidingCharacter`.
  bool ShouldGrabCitizen();
  void GrabCitizen();
  Task FinalizeGrab(Ref<Character> target, Ref<SceneObject> carryPosition);
  void LetGo(Ref<Character> victim);
  void DropCargo() override { DropVictims(); }
  Task FlyUp();
  StateMachine::Steps ChaseSteps();
  StateMachine::Steps RetreatSteps();
  StateMachine::Steps FreezeSteps();
  Task Despawn();
  void HandleOnDeath();
  void GoLimp();

  StateMachine _fsm;
  Scanner _citizenScanner;
  Scanner _obstacleScanner;
  LayerMask _citizenLayer;
  Ref<CircleCollider> _physicalCollider;
  Ref<PositionSync> _posSync;
  float _originalRadius = 0.f;

  std::vector<Ref<Character>> _victims;
  Ref<Character> _grabTarget;
  Ref<Character> _collidingCharacter;
  bool _isGrabbing = false;
  float _flyAltitude = 0.f;
  float _flyTimeout = 0.f;
  TaskHandle _flap;
  float _waveTargetOffset = 0.f;
  TaskHandle _thaw;
};
