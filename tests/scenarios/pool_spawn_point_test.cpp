/*
 * Spawns two pool spawners from inline text, one naming a prefab and one bare, runs a single frame
 * for each, and checks that the spawner is gone and what it left: one beggar with coins, or a
 * logged message.
 */
#include "citizens/beggar.h"
#include "support/scenario.h"
#include "units/wallet/wallet.h"

namespace {

// Strictly less than half a unit away counts, so 40.4 is near 40 and 40.5 is not.
std::vector<Ref<Beggar>> BeggarsNear(float x) {
  std::vector<Ref<Beggar>> near = Scenes::FindComponents<Beggar>();
  std::erase_if(near, [x](const Ref<Beggar>& beggar) { return std::abs(beggar->x() - x) >= 0.5f; });
  return near;
}

constexpr const char* Point = R"(
position: [40, 0.875, 0]
components:
  LevelGenerationPoolSpawner: {basePooledPrefabToSpawn: Prefabs/Characters/Beggar, walletInitialCoins: 3}
)";

// A spawn point of the layout takes its vagrant from the pool, hands him the coins it names and goes.
TEST(PoolSpawnPoint, TakesItsObjectFromThePoolWithItsCoinsAndGoes) {
  Scenario game;
  // A beggar already standing here would spoil the count of one below.
  ASSERT_TRUE(BeggarsNear(40.f).empty());
  const Ref<SceneObject> point = Spawn(Point);
  game.Frame();
  EXPECT_FALSE(point);
  const std::vector<Ref<Beggar>> here = BeggarsNear(40.f);
  ASSERT_EQ(here.size(), 1u);
  EXPECT_EQ(here.front()->GetComponent<Wallet>()->coins(), 3);

  LogCapture log(LogCapture::ExpectFaults);
  const Ref<SceneObject> empty = Spawn("components: {LevelGenerationPoolSpawner: {}}");
  game.Frame();
  EXPECT_FALSE(empty);
  EXPECT_TRUE(log.Contains("No prefab set in LevelGenerationSpawner! Things may be missing in the level"));
}

}  // namespace
