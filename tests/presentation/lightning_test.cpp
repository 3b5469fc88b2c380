#include "units/damageable.h"
#include "units/little_world.h"

namespace {

// A bolt burns at most three of the foes within half a unit of it, for 5 each.
TEST(Lightning, ADamagingStrikeHurtsAtMostThreeFoesWithinHalfAUnit) {
  LittleWorld world;
  std::vector<Ref<Damageable>> near, far;
  for (const float x : {-0.3f, -0.15f, 0.f, 0.15f, 0.3f}) {
    near.push_back(world.Spawn<Damageable>("Prefabs/Enemies/Troll", 30.f + x));
  }
  far.push_back(world.Spawn<Damageable>("Prefabs/Enemies/Troll", 31.2f));
  for (const Ref<Damageable>& troll : near) troll->setHitPoints(20);
  far.front()->setHitPoints(20);

  world.Spawn("Prefabs/Weather/LightningStrike", 30.f);
  RunSeconds(3.f);
  int struck = 0;
  for (const Ref<Damageable>& troll : near) {
    EXPECT_TRUE(troll->hitPoints() == 20 || troll->hitPoints() == 15) << troll->hitPoints();
    struck += troll->hitPoints() == 15;
  }
  EXPECT_EQ(struck, 3);
  EXPECT_EQ(far.front()->hitPoints(), 20) << "Further than half a unit, it is spared";
}

}  // namespace
