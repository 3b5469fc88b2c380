#include "common/scene/managers.h"
#include "support/scenario.h"
#include "world/biome/biome_swappers.h"
#include "world/cave/cave_helper.h"
#include "world/cave/cave_hider.h"
#include "world/level/forced_scatter_object.h"
#include "world/level/level_generation_pool_spawner.h"
#include "world/nature/forest.h"
#include "world/nature/forest_item.h"
#include "world/nature/forest_splitter.h"
#include "world/world.h"

namespace {

// What the first island's layout leaves at its end and in its woods: the ruin below the eastern cliff that goes out of
// sight while a monarch is in the cave, and woods that a clearing parts. The layout may hold no clearing at all: this
// one is asked for one at least.
TEST(IslandEdges, TheCliffRuinAndTheSplitWoodsStandWhereTheLayoutPutThem) {
  Content::Define("Biomes/Islands/OakAndBirch1", "{extends: Biomes/Islands/Land1, groupCounts: {Clearing: [1, 4]}}");
  Scenario game;
  EXPECT_TRUE(Scenes::FindComponents<ForcedScatterObject>(true).empty());
  EXPECT_TRUE(Scenes::FindComponents<BiomePrefabPlaceholder>(true).empty());
  EXPECT_TRUE(Scenes::FindComponents<LevelGenerationPoolSpawner>(true).empty());

  const World& world = *game.managers()->world;
  ASSERT_FALSE(world.forestSplitters.empty());
  const std::vector<Ref<ForestItem>> items = Scenes::FindComponents<ForestItem>();
  for (const Ref<ForestSplitter>& splitter : world.forestSplitters) {
    const float cut = splitter->x();
    for (const Ref<ForestItem>& west : items) {
      if (!west->forest() || west->rect().center().x > cut) continue;
      for (const Ref<ForestItem>& east : items) {
        if (east->rect().center().x > cut && east->forest() == west->forest())
          ADD_FAILURE() << "one forest on both sides of the cut at " << cut;
      }
    }
  }

  const std::vector<Ref<CaveHider>> hiders = Scenes::FindComponents<CaveHider>(true);
  ASSERT_EQ(hiders.size(), 1u) << "the first island has its cliff in the east only";
  const Ref<SceneObject> ruin = hiders.front()->object();
  EXPECT_GT(ruin->x(), 0.f);
  EXPECT_TRUE(ruin->activeSelf());
  game.Teleport(ruin->x());
  game.Run(0.5f);
  game.Show("cliff_ruin");
  CaveHelper& caves = *game.managers()->caveHelper;
  caves.SetInCave(Side::Right, true);
  EXPECT_FALSE(ruin->activeSelf()) << "hidden while the monarch is in the cave";
  caves.SetInCave(Side::Right, false);
  EXPECT_TRUE(ruin->activeSelf());
}

}  // namespace
