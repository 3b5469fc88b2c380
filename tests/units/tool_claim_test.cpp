#include "citizens/peasant.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "units/droppables/droppable_tool.h"
#include "units/little_world.h"

namespace {

TEST(ToolClaim, AtNightAPeasantPrefersABowInsideTheWallsToANearerOneOutside) {
  LittleWorld world;
  Dominion& realm = *Managers::Inst()->dominion;
  realm.border.left = -10.f;
  realm.border.right = 10.f;
  realm.BecomeUnsafe();
  const Ref<DroppableTool> outside = world.Spawn<DroppableTool>("Prefabs/Objects/ToolBow", 14.f, 0.2f);
  const Ref<DroppableTool> inside = world.Spawn<DroppableTool>("Prefabs/Objects/ToolBow", 7.f, 0.2f);
  world.Spawn<Peasant>("Prefabs/Characters/Peasant", 11.f);
  ASSERT_TRUE(RunUntil([] { return LittleWorld::Count<Archer>() > 0; }, 20.f));
  EXPECT_FALSE(inside->activeInHierarchy()) << "he took the one inside";
  EXPECT_TRUE(outside->activeInHierarchy());
  EXPECT_NEAR(LittleWorld::Find<Archer>()->x(), 7.f, 0.6f);
}

}  // namespace
