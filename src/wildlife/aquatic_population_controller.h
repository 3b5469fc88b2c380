#pragma once

#include "net/authority_req.h"
#include "routine/handles.h"
#include "wildlife/population.h"

/// Keeps fish in the river along the realm, and replaces the oldest now and then so that they follow its borders. It
/// works only under world authority, which it checks at its start; it asks for no news of later changes.
class AquaticPopulationController : public Component, public IAuthorityReq {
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
  ISkein<> spawnRoutine;
};
