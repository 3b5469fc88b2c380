#pragma once

#include "citizens/jobs/work_position.h"
#include "economy/payable.h"
#include "enemies/portals/cave_state.h"
#include "routine/handles.h"
#include "saves/persistent.h"
#include "soldiers/formation_unit.h"

class Animator;
class AudioEmitter;
class CliffPortalState;
class Damageable;
class Mover;
class Rigidbody;

struct BombData {
  bool hasExplicitSide = false;
  int playerThatPaidForBombId = 0;
  Side explicitSide = Side::Right;
};

/// The barrel that ends an island's greed. Workers roll it behind its escort; the monarch pays it at the cave's mouth
/// to go in, and at the cave's end to light it.
class Bomb : public Payable,
             public Persistent::IBehaviour,
             public IWorkPositionOwner,
             public IFormationUnit,
             public ICliffPortalStateListener {
 public:
  float perWorkerRollSpeed = 0.f;
  float perWorkerRollSpeedCave = 1.f;
  float spawnerAvoidanceRange = 4.f;  ///< It waits this far from a nest until the soldiers have dealt with it.
  float playerPushRange = 2.f;        ///< It enters the cave only with the monarchs at most this far behind.
  Ref<SceneObject> enemyObject;       ///< Shown while the fuse burns.
  Ref<SceneObject> hintTriggers;      ///< Shown while one of two monarchs lags behind.
  Ref<AudioEmitter> barrelRollSound;
  Ref<AudioEmitter> countdownSound;

  std::optional<Side> explicitSide;
  int PlayerThatSpawnBombId = 0;

  /// A new bomb beside a shop, for the cave on `side`, which starts that cave's assault.
  static Ref<Bomb> Build(Ref<Bomb> prefab, Ref<Payable> shop, Side shopSide, Side side);

  Side side() const;
  /// Makes it that side's bomb, with the side's net id and an escort.
  void SetExplicitSide(Side thisSide);

  bool CanPay(Ref<Player> player) override;
  void Pay() override;
  void OnChangeState(Side changedSide, CaveState oldState, CaveState newState) override;

  bool IsWorkPositionWorkable(Ref<WorkPosition> position) const override;
  bool IsWorkComplete(Ref<WorkPosition>) const override { return AssaultState() == CaveState::Detonating; }

  std::span<const FormationUnitType> GetFormationUnitTypes() const override;
  bool CanJoinFormation(FormationType type, Side) const override {
    return !_currentFormation && type == FormationType::Bomb;
  }
  bool TryRecruit(Ref<Formation> formation) override;
  Ref<Formation> GetFormation() const override { return _currentFormation; }
  void OnLeaveFormation() override {}
  void FormationDestroy() override {}

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  Ref<CliffPortalState> Assault() const;
  CaveState AssaultState() const;
  bool AreMonarchsAlong();
  void RollWithEscort();
  void UpdateRollSound();
  void ShowDamage();
  void OnDeath();
  Routine::Steps ExplosionRoutine(bool instant);
  Routine::Steps PrematureExplosionRoutine();

  Ref<Animator> _animator;
  Ref<Damageable> _damageable;
  Ref<Rigidbody> _rigidbody;
  Ref<Mover> _mover;
  std::vector<Ref<WorkPosition>> _workPositions;
  Ref<Formation> _currentFormation;
  float _speed = 0.f;
  Ref<AudioEmitter> _currentRollSound;
  ISkein<bool> _explode;
  ISkein<> _explodePrematurely;
};
