/*
 * Replaces itself on start with a pooled copy of the current biome's version of its template, at
 * its own place and under its own parent.
 */
#include "world/level/level_generation_pool_spawner.h"

#include "common/scene/pool.h"
#include "units/wallet/wallet.h"
#include "world/biome/biome_data.h"

REFLECT(LevelGenerationPoolSpawner, Component) {
  FIELD(basePooledPrefabToSpawn);
  FIELD(walletInitialCoins);
}

void LevelGenerationPoolSpawner::OnStart() {
  // Asked for first, so that the early returns below also remove the spawner. Its position,
  // rotation and parent are still read afterwards.
  Destroy(object());
  if (!basePooledPrefabToSpawn)
    return Log::Error("No prefab set in LevelGenerationSpawner! Things may be missing in the level");

  const Ref<SceneObject> spawned =
      Pool::SpawnGO(BiomeData::GetAssetSwap(basePooledPrefabToSpawn), localPosition(), rotation(), parent());
  if (!spawned)
    return Log::Error("Failed to spawn the prefab set in LevelGenerationSpawner! Things may be missing in the level");
  const Ref<Wallet> wallet = spawned->GetComponent<Wallet>();
  if (wallet && walletInitialCoins >= 0) wallet->setCoins(walletInitialCoins);
}
