#include "citizens/workable_tree.h"
#include "citizens/worker.h"
#include "engine/render/sprite_renderer.h"
#include "units/droppables/coin.h"
#include "units/little_world.h"
#include "world/randomize/randomize_sprite.h"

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

// A saved trunk index outside the trunk's pictures is not taken, and a picture past the last chop mark shows that
// mark.
TEST(Tree, ASavedTrunkIndexOutsideThePicturesKeepsItsTrunkAndShowsAMark) {
  LittleWorld world;
  Content::Define("Tests/Tree", "{extends: Prefabs/Environment/Tree, remove: [./Leaves]}");
  const Ref<WorkableTree> tree = world.Spawn<WorkableTree>("Tests/Tree", 6.f);
  const Ref<RandomizeSprite> trunk = tree->trunk->GetComponent<RandomizeSprite>();
  int pictures = 0;  // those that it takes
  while (trunk->ForceOverride(pictures), trunk->randomPick == pictures) ++pictures;
  ASSERT_GT(pictures, static_cast<int>(tree->chopMarks.size())) << "some pictures share the last mark";
  trunk->ForceOverride(0);
  const int kept = trunk->randomPick;

  for (const int index : {-1, pictures, 99, pictures - 1}) {
    SCOPED_TRACE(index);
    tree->ApplyData(WorkableTreeData{true, index});
    EXPECT_EQ(trunk->randomPick, index == pictures - 1 ? index : kept);
    EXPECT_TRUE(tree->IsMarked());
    int shown = 0;
    for (const Ref<SpriteRenderer>& mark : tree->chopMarks) shown += mark->object()->activeSelf();
    EXPECT_GE(shown, 1);
  }
}

}  // namespace
