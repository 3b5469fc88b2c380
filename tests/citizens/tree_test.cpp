#include "citizens/workable_tree.h"
#include "citizens/worker.h"
#include "units/droppables/coin.h"
#include "units/little_world.h"

namespace {

TEST(Tree, AWorkerFellsAMarkedTreeInThreeStepsAndItLeavesCoins) {
  LittleWorld world;
  // Its leaves take their colours from a biome, which the little world lacks.
  Content::Define("Tests/Tree", "{extends: Prefabs/Environment/Tree, remove: [./Leaves]}");
  const Ref<WorkableTree> tree = world.Spawn<WorkableTree>("Tests/Tree", 6.f);
  world.Spawn<Worker>("Prefabs/Characters/Worker", 0.f);
  tree->MarkForChopping(true);

  ASSERT_TRUE(RunUntil([] { return LittleWorld::Count<Coin>() > 0; }, 30.f));
  const int coins = LittleWorld::Count<Coin>();
  EXPECT_GE(coins, 2);
  EXPECT_LE(coins, 4);
  ASSERT_TRUE(RunUntil([&] { return !tree; }, 10.f)) << "It falls and fades away";
}

}  // namespace
