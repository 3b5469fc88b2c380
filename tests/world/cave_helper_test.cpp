#include "world/cave/cave_helper.h"
#include "common/scene/managers.h"
#include "support/testing.h"
#include "units/little_world.h"
#include "world/cave/cave_enemy_spawner.h"
#include "world/cave/cave_hider.h"

namespace {

// Going into a cave puts its nests in order from the island's centre outwards: on the right from left to right, and on
// the left from right to left, where nests at one place come in the reverse of the order in which they arrived.
TEST(CaveHelper, OrdersTheNestsOfEachSideFromTheCentreOutwards) {
  LittleWorld world;
  const auto nestAt = [&](float x) { return world.Spawn<CaveEnemySpawner>("Prefabs/Enemies/CaveNest", x); };
  const Ref<CaveEnemySpawner> far = nestAt(-30.f), near = nestAt(-20.f), middle = nestAt(-25.f), first = nestAt(-35.f),
                              second = nestAt(-35.f), right = nestAt(30.f), rightNear = nestAt(20.f);
  RunFrames(1);
  CaveHelper& caves = *Managers::Inst()->caveHelper;

  caves.SetInCave(Side::Left, true);
  EXPECT_EQ(caves.GetData(Side::Left).spawnerList,
            (std::vector<Ref<CaveEnemySpawner>>{near, middle, far, second, first}));
  EXPECT_EQ(caves.GetData(Side::Left).NextSpawner(), near);
  caves.SetInCave(Side::Left, false);

  caves.SetInCave(Side::Right, true);
  EXPECT_EQ(caves.GetData(Side::Right).spawnerList, (std::vector<Ref<CaveEnemySpawner>>{rightNear, right}));
}

// An island without caves has none destroyed to wait for, nobody inside and nothing that holds up a save. Scenery
// that hides in a cave shows outside it and the reverse, on its own side only.
TEST(CaveHelper, WithoutCavesBlocksNothingAndHidesSceneryAsTheMonarchGoesInAndOut) {
  LittleWorld world;
  CaveHelper& caves = *Managers::Inst()->caveHelper;
  EXPECT_TRUE(caves.AreAllCavesDestroyed());
  EXPECT_FALSE(caves.IsInCave());
  EXPECT_FALSE(caves.InCaveSequence());
  EXPECT_FALSE(caves.ShouldBlockSaving());
  EXPECT_FALSE(caves.CurrentlyBombingPortal());

  const auto sceneryAt = [](float x, bool shouldHide) {
    return Spawn(Format("{{name: Scenery, position: [{0}, 0, 0], components: {{CaveHider: {{shouldHide: {1}}}}}}}", x,
                        shouldHide ? "true" : "false"));
  };
  const Ref<SceneObject> outside = sceneryAt(-20.f, true), inside = sceneryAt(-22.f, false),
                         otherSide = sceneryAt(20.f, true);
  RunFrames(1);
  EXPECT_TRUE(outside->activeSelf());
  EXPECT_FALSE(inside->activeSelf());

  caves.SetInCave(Side::Left, true);
  EXPECT_TRUE(caves.InCave());
  EXPECT_TRUE(caves.InCaveSequence());
  EXPECT_FALSE(outside->activeSelf());
  EXPECT_TRUE(inside->activeSelf());
  EXPECT_TRUE(otherSide->activeSelf());

  caves.SetInCave(Side::Left, false);
  EXPECT_TRUE(outside->activeSelf());
  EXPECT_FALSE(inside->activeSelf());
}

}  // namespace
