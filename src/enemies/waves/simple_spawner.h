#pragma once

#include "common/units/ranges.h"
#include "enemies/waves/enemy_blueprint.h"

class AudioEmitter;

/// Spawns a few enemies where it stands whenever an animation tells it to.
class SimpleSpawner : public Component {
 public:
  EnemyBlueprint blueprint;
  IntRange spawnAmount{1, 4};  ///< The upper end is left out.
  FloatRange area{-1.f, 1.f};
  float yPos = 0.f;
  Ref<AudioEmitter> audioEmitter;
  Ref<SceneObject> audioEmitterPositionTransform;

  void SpawnAll();
  void PlaySpawnAudio();
};

/// Holds a list of enemies for whoever stages them.
class Horde : public Component {
 public:
  std::vector<Ref<Enemy>> enemies;
};
