#pragma once

#include "enemies/enemy_type.h"
#include "engine/engine.h"

class Enemy;

/// An order to spawn one enemy. Portals queue them, and are saved with their queues.
struct EnemyBlueprint {
  EnemyType type = EnemyType::TrollWeak;
  bool trollRetreatAtDawn = true;
  uint32_t waveID = 0;
  WaveType waveType = WaveType::None;

  /// None for a kind that has no template.
  Ref<Enemy> Instantiate(Vector3 position, Ref<SceneObject> parent = nullptr) const;
};
