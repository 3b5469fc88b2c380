#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "support/testing.h"
#include "units/little_world.h"
#include "world/cave/cave_enemy_spawner.h"

namespace {

// A nest saved dead comes back dead: shown withered, switched off and out of reach of soldiers and arrows.
TEST(CaveNest, LoadedDeadItStaysOffShownWitheredAndOutOfReach) {
  LittleWorld world;
  const Ref<CaveEnemySpawner> nest = world.Spawn<CaveEnemySpawner>("Prefabs/Enemies/CaveNest", 20.f);
  RunFrames(1);
  nest->ApplyData(CaveEnemySpawnerData{false});
  RunFrames(1);
  EXPECT_FALSE(nest->enabled());
  EXPECT_TRUE(nest->GetComponent<Animator>()->GetBool("Inactive"));
  EXPECT_FALSE(nest->GetComponent<Collider>()->enabled());
  EXPECT_FALSE(nest->RetrieveData().As<CaveEnemySpawnerData>().IsActive);
}

}  // namespace
