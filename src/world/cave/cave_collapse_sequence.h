#pragma once

#include "enemies/portals/cave_state.h"
#include "enemies/waves/enemy_blueprint.h"
#include "routine/handles.h"

class Enemy;
class ParticleSystem;

/// A cave's end after the bomb has gone off: falling grit, ever harder shaking, and a flood of enemies at the
/// monarch's heels.
class CaveCollapseSequence : public Component, public ICliffPortalStateListener {
 public:
  void StartSequence();
  void SpawnEnemy(const EnemyBlueprint& enemy);
  void OnChangeState(Side portalSide, CaveState oldState, CaveState newState) override;

  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  EnemyBlueprint blueprint;
  float timeBetweenSpawns = 0.2f;
  int numAtATime = 3;
  int maxNumSpawnedTrolls = 50;
  std::vector<Ref<Enemy>> spawnedEnemies;

 private:
  Routine::Steps CollapseSequence();
  void StopSequence();
  void SetRaining(bool raining);

  ISkein<> _collapseSequence;
  std::vector<Ref<ParticleSystem>> _rains;  // one for each view
};
