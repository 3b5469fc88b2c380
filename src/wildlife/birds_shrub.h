#pragma once

#include "common/units/ranges.h"
#include "common/units/scanner.h"

class AudioEmitter;
class Bird;
class Foliage;

/// A shrub full of birds, which scatter before a moving monarch or a running deer and slowly come back.
class BirdsShrub : public Component {
 public:
  void ScatterBirds();
  int birdCount() const { return static_cast<int>(_birds.size()); }

  void OnCreate() override;
  void OnEnable() override { StartTask(Watch()); }
  void OnStart() override;
  void OnDisable() override;

  float spawnInterval = 30.f;
  float scanInterval = 0.2f;
  int maxBirds = 6;
  Ref<Bird> birdPrefab;
  Ref<AudioEmitter> scatterSound;
  Gradient beakColor;
  Gradient featherColor;
  FloatRange xSpawnRange{-0.5f, 0.5f};
  FloatRange ySpawnRange{1.1f, 1.5f};

 private:
  Task Watch();
  bool IsDisturbed();
  void SpawnBird();

  Ref<Foliage> _foliageRef;
  Scanner _threatScanner;
  std::vector<Ref<Bird>> _birds;
  float _timeToSpawn = 0.f;
};
