#pragma once

#include "economy/payable.h"
#include "saves/persistent.h"

struct CitizenHousePayableData {
  int numberOfAvaliableCitizens = 0;
  float timePassedSinceLastSpawn = 0.f;
};

/// A house that slowly fills with residents, who come out as peasants for coins. Outside the walls, enemies scare
/// them away.
class CitizenHousePayable : public Payable, public Persistent::IBehaviour {
  REFLECTED

 public:
  /// One more resident appears at the door, if there is room.
  void SpawnPeasant();
  void DeSpawnPeasants();
  int numberOfAvailableCitizens() const { return _numberOfAvaliableCitizens; }

  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  /// The figures that stand for waiting residents, in the order in which they appear.
  std::vector<Ref<SceneObject>> citizens;

 private:
  void ShowWaiting(int count);
  Task CheckForEnemies();
  bool IsEnemyClose() const;

  HostCall<> _spawnPeasantCall{this, &CitizenHousePayable::SpawnPeasant};
  HostCall<> _despawnPeasantsCall{this, &CitizenHousePayable::DeSpawnPeasants};

  Ref<SceneObject> _spawnUnit;
  float _cooldownOfSpawning = 0.f;       ///< Seconds between residents, at the clock's speed.
  float _cooldownPenaltyPercent = 0.8f;  ///< What a scare leaves of the wait so far, and a payment of the whole wait.
  float _enemyCloseDistance = 3.f;
  LayerMask _enemiesLayer;  ///< What the watch counts as enemies near the house; set when it is made.

  int _numberOfAvaliableCitizens = 0;
  float _timePassedSinceLastSpawn = 0.f;
  TaskHandle _enemyCheck;
};
