#include "common/scene/managers.h"
#include "support/testing.h"
#include "units/little_world.h"
#include "world/cave/cave_enemy_spawner.h"
#include "world/cave/cave_helper.h"

namespace {

// Going into a cave puts its nests in order from the island's centre outwards: on the right from left to right, and on
// the left from right to left, where nests at one place come in the reverse of the order in which they arrived.
TEST(CaveHelper, OrdersTheNestsOfEachSideFromTheCentreOutwards) {
  LittleWorld world;
  const auto nestAt = [&](float x) { return world.Spawn<CaveEnemySpawner>("Prefabs/Enemies/CaveNest", x); };
  const Ref<CaveEnemySpawner> far = nestAt(-30.f), near = nestAt(-20.f), middle = nestAt(-25.f),
                              first = nestAt(-35.f), second = nestAt(-35.f), right = nestAt(30.f),
                              rightNear = nestAt(20.f);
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

}  // namespace
