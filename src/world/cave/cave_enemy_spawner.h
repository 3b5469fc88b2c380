#pragma once

#include "common/units/ranges.h"
#include "common/units/scanner.h"
#include "enemies/waves/enemy_blueprint.h"
#include "net/sync/animation_sync.h"
#include "saves/persistent.h"

class Animator;
class AudioEmitter;
class Damageable;

struct CaveEnemySpawnerData {
  bool IsActive = true;
};

/// A living nest in a cave. It spits out enemies while intruders are near, until the bomb's escort has cut it down.
class CaveEnemySpawner : public Component, public IAnimReceiver, public Persistent::IBehaviour {
 public:
  /// Plays the spawn clip, if the last was long enough ago.
  void SpawnEnemy();
  void SpawnEnemy(const EnemyBlueprint& blueprint);

  // Called by its clips.
  void SpawnEnemycluster();
  void PlaySeveredLimbAudio();
  void PlaySpawnAudio();
  void OnDieAnimFinish() {}

  void SetAnimation(int animCode) override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

  EnemyBlueprint normalEnemyBlueprint;
  IntRange clusterSize{4, 6};  ///< The upper bound is left out.
  float threatRange = 5.f;
  float timeBetweenSpawns = 2.f;
  bool spawningEnabled = true;
  Ref<AudioEmitter> severedLimbAudio, spawnAudio;

 private:
  void HandleOnDeath();
  void OnDamageUpdate();
  void Wither();

  Scanner _threatScanner;
  Ref<Damageable> _damageable;
  Ref<Animator> _animator;
  Ref<AnimationSync> _animSync;
  float _timeOfLastSpawn = 0.f;
};
