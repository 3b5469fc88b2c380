#pragma once

#include "powers/items/item_of_power.h"

class AudioEmitter;
class HelsGhost;
class WarriorGhost;
class WarriorGhostLeader;

/// Hel's head, which summons a band of spectral warriors for a while. A new band replaces the old.
class HelsHead : public ItemOfPower {
  REFLECTED

 public:
  void TriggerItemAbility() override;
  void DespawnUnits();
  void RemoveActiveGhost(Ref<HelsGhost> ghost) { std::erase(_activeGhosts, ghost); }
  /// Its place in the band, from 1; also 1 for a stranger.
  int GetGhostFollowIndex(Ref<HelsGhost> ghost) const;

  void OnDisable() override;

 private:
  Task SpawnUnits(Ref<SceneObject> prefab, int count, bool delaySpawn);

  Ref<WarriorGhostLeader> _vanguardPrefab;
  int _vanguardsToSpawn = 0;
  Ref<WarriorGhost> _archerPrefab;
  int _archersToSpawn = 0;
  float _unitSpawnDelay = 0.f;      ///< Before the first archer, so that his leader is there.
  Vector2 _spawnAreaXSize;          ///< The least and greatest offset from the head,
  Vector2 _spawnTimerRandomOffset;  ///< and pause after each unit.
  int _ghostDuration = 0;
  Ref<AudioEmitter> _abilitySound;

  Ref<WarriorGhostLeader> _spawnedLeader;
  std::vector<Ref<HelsGhost>> _activeGhosts;
};
