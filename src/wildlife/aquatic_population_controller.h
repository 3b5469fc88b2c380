#pragma once

#include "routine/handles.h"
#include "wildlife/population.h"

/// Keeps fish in the river along the realm, and replaces the oldest now and then so that they follow its borders.
class AquaticPopulationController : public Component {
 public:
  int PopulationCount() { return _population.Count(); }

  void OnStart() override;

  Ref<SceneObject> prefab;
  float spawnHeight = 0.f;
  int targetPopulation = 10;
  float maxTimeBetweenFishes = 60.f;
  float spawnDistanceOutsideDominion = 5.f;

 private:
  Routine::Steps SpawningRoutine();
  void SpawnCreature(float xPos);

  Population _population;
  ISkein<> _spawnRoutine;
};
