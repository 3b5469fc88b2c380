/*
 * Spawns cats from a repeating task on the side with world authority. Each check passes the
 * cooldown, the island's limit and a chance roll before a forest is chosen.
 */
#include "citizens/pets/cat_spawner.h"

#include "citizens/habits/bearings.h"
#include "citizens/pets/cat.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "world/nature/forest.h"
#include "world/world.h"

REFLECT(CatSpawner, Component) {
  FIELD(catPrefab);
  FIELD(maxNumCatsOnIsland);
  FIELD(catSpawnCheckInterval);
  FIELD(catSpawnCooldown);
  FIELD(catSpawnChance);
  FIELD(onlySpawnInWalledForest);
}

REFLECT(CatSpawnerSaveData) { FIELD(cooldown); }

void CatSpawner::OnStart() {
  if (NetworkBigBoss::HasWorldAuth()) StartTask(SpawnCats());
}

Task CatSpawner::SpawnCats() {
  while (isActiveAndEnabled()) {
    TrySpawnCat();
    co_yield Task::Seconds(catSpawnCheckInterval);
  }
}

void CatSpawner::TrySpawnCat() {
  if (Time::time() < nextCatSpawnTime || Bearings::Realm().GetNumCatsOnIsland() >= maxNumCatsOnIsland) return;
  if (Random::Value() > catSpawnChance) return;
  // Measured from x = 0 with no minimum size. A failed roll or no forest starts no cooldown, so
  // the next check may try again.
  const Ref<Forest> forest = Cat::FindClosestSuitableForest(0.f, 0.f, onlySpawnInWalledForest);
  if (forest) SpawnCat(Random::Range(forest->GetRegion().min().x, forest->GetRegion().max().x));
}

void CatSpawner::SpawnCat(float atX) {
  Pool::Spawn(catPrefab, {atX, y(), z()}, 0.f, Managers::Inst()->world->gameLayer);
  nextCatSpawnTime = Time::time() + catSpawnCooldown;
}

// Saves the seconds left, as clock times mean nothing in another session: 130 saved at 100 gives
// 30, and loading at 5 sets 35.
SavedRecord CatSpawner::RetrieveData() { return CatSpawnerSaveData{std::max(nextCatSpawnTime - Time::time(), 0.f)}; }

void CatSpawner::ApplyData(const SavedRecord& record) {
  nextCatSpawnTime = Time::time() + record.As<CatSpawnerSaveData>().cooldown;
}
