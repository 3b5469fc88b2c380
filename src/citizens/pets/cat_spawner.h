#pragma once

#include "saves/persistent.h"

class Cat;

struct CatSpawnerSaveData {
  float cooldown = 0.f;
};

/// Now and then puts a cat into the forest nearest the camp, until the island has its share.
class CatSpawner : public Component, public Persistent::IBehaviour {
 public:
  void TrySpawnCat();
  void SpawnCat(float atX);
  void SpawnCat() { SpawnCat(x()); }

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnStart() override;

  Ref<Cat> catPrefab;
  int maxNumCatsOnIsland = 0;  ///< Stolen ones count too.
  float catSpawnCheckInterval = 0.f;
  float catSpawnCooldown = 0.f;
  float catSpawnChance = 0.f;  ///< At each check.
  bool onlySpawnInWalledForest = true;

 private:
  Task SpawnCats();

  float nextCatSpawnTime = 0.f;
};
