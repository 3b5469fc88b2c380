#include "citizens/peasant.h"
#include "citizens/character.h"
#include "soldiers/archer.h"
#include "units/droppables/droppable_tool.h"
#include "units/little_world.h"

namespace {

TEST(Peasant, RunsToABowAndBecomesAnArcherInTheSameSkin) {
  LittleWorld world;
  const Ref<DroppableTool> bow = world.Spawn<DroppableTool>("Prefabs/Objects/ToolBow", 12.f, 0.2f);
  const Ref<Peasant> peasant = world.Spawn<Peasant>("Prefabs/Characters/Peasant", 0.f);
  const Color skin = peasant->GetComponent<Character>()->skinColor();

  RunSeconds(1.f);
  const float from = peasant->x();
  RunSeconds(1.f);
  EXPECT_NEAR(peasant->x() - from, 1.4f, 0.1f) << "he runs to it";
  ASSERT_TRUE(RunUntil([] { return LittleWorld::Count<Archer>() > 0; }, 20.f));
  const Ref<Archer> archer = LittleWorld::Find<Archer>();
  EXPECT_NEAR(archer->x(), 12.f, 0.6f);
  EXPECT_EQ(archer->GetComponent<Character>()->skinColor(), skin);
  EXPECT_FALSE(peasant->activeInHierarchy());
  EXPECT_FALSE(bow->activeInHierarchy());
}

}  // namespace
