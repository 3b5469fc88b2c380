#pragma once

#include "engine/engine.h"
#include "world/content_layers.h"

enum class LightningType { CloudToGround, CloudToCloud };

/// On the host, throws lightning near the first player's view as often as the blended weather says.
class ThunderstormController : public Component {
  REFLECTED

 public:
  void Initialize();
  void SpawnLightningStrike(LightningType type);
  float GetSpawnXPosition() const;
  float GetSpawnZPosition() const { return Random::Range(_zMinSpawn, _zMaxSpawn); }

 private:
  Task Storm();

  Ref<SceneObject> _lightningStrikePrefab, _cloudLightningStrikePrefab;
  float _spawnHeight = 0.f;  // of a strike between clouds
  float _spawnAreaMargin = 0.f;
  ContentLayers _closestContentLayerSpawn{}, _farthestContentLayerSpawn{};

  float _zMinSpawn = 0.f, _zMaxSpawn = 0.f;
  TaskHandle _storm;
};
