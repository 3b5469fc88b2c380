#include "citizens/peasant.h"
#include "engine/render/sprite_renderer.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "units/droppables/droppable_tool.h"
#include "units/little_world.h"

namespace {

// Armour that comes to lie on the ground has a beam of light fall on it, which shines a moment and is gone; it shines
// again each time the armour is put out anew.
TEST(ToolClaim, ArmourPutOutShinesInABeamOfLightForAMoment) {
  LittleWorld world;
  const Ref<SceneObject> armour = world.Spawn("Prefabs/Objects/ToolArmor", 2.f);
  const Ref<SpriteRenderer> beam = armour->FindChild("Sunbeam")->GetComponent<SpriteRenderer>();
  for (int life = 0; life < 2; ++life) {
    RunFrames(2);
    EXPECT_TRUE(beam->enabled()) << "life " << life;
    RunSeconds(2.f);
    EXPECT_FALSE(beam->enabled()) << "life " << life;
    armour->SetActive(false);  // as its pool takes it back and hands it out again
    armour->SetActive(true);
  }
}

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
