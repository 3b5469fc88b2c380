#pragma once

#include "net/authority_req.h"
#include "wildlife/population.h"

class GAPS;

/// Keeps its region stocked with one kind of animal, or with the biome's critters of the season.
class PopulationController : public Component, public IAuthorityReq {
 public:
  int PopulationCount() { return _population.Count(); }

  void OnCreate() override;
  void OnUpdate() override;

  Ref<SceneObject> prefab;  ///< Its depth is that of every spawn, critters included.
  bool useBiomeCritters = true;

  // Creatures for each unit of the region's width.
  float density = 0.027f;
  float winterDensityDefault = 0.013f;
  float winterDensitySpecial = 0.013f;  ///< With the farmers' blessing, or by a challenge's rule.

  float spawnHeight = 0.875f;
  float updateInterval = 10.f;
  float minimumRegionSize = 20.f;
  bool randomPositionSpawn = true;

 private:
  static bool CanSpawnWinterCritters();
  void SpawnCreature(const Rect& region);
  Ref<SceneObject> GetPrefabToSpawn() const;

  Ref<GAPS> _gaps;
  Population _population;
  float _elapsedTime = 0.f;
  float _actualUpdateInterval = 0.f;             ///< A little off, so that the controllers do not all act at once.
  bool _hasSpecialSpawnDensityInWinter = false;  ///< At the last check.
  float _targetDensity = 0.f;                    ///< Of the last check.
};
