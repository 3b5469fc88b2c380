#include "buildings/farms/farmland.h"
#include "economy/wilds/payable_bush.h"
#include "support/testing.h"
#include "units/little_world.h"
#include "world/level/clear_space_on_start.h"

namespace {

// A field that clears fields from its ground, as it does when it is first farmed, takes away the one it overlaps and
// not itself.
TEST(ClearSpace, AFieldThatClearsFieldsKeepsItself) {
  LittleWorld world;
  const Ref<SceneObject> field = Spawn(R"(
extends: "Prefabs/Buildings and Interactive/Farmland"
position: [4, 0.875, 0]
components: {ClearSpaceOnStart: {clearOnStart: false, clearGrass: true, clearFarms: true}}
)");
  const Ref<SceneObject> neighbour = Spawn(R"(
extends: "Prefabs/Buildings and Interactive/Farmland"
position: [4.5, 0.875, 0]
)");
  RunFrames(1);
  ASSERT_TRUE(field->GetComponent<ClearSpaceOnStart>()->clearFarms);

  field->GetComponent<ClearSpaceOnStart>()->ClearNow();
  RunFrames(1);
  EXPECT_TRUE(field && field->activeInHierarchy()) << "the field cleared itself away";
  EXPECT_FALSE(neighbour && neighbour->activeInHierarchy()) << "the overlapped field stays";
}

// A field farmed where a berry bush already grew takes the bush away: a clearing region rids its ground of bushes
// whatever it is asked of grass and fields.
TEST(ClearSpace, AFieldFarmedOverABushTakesItAway) {
  LittleWorld world;
  const Ref<SceneObject> field = Spawn(R"(
extends: "Prefabs/Buildings and Interactive/Farmland"
position: [4, 0.875, 0]
)");
  const Ref<SceneObject> bush = Spawn("{extends: Prefabs/Environment/BerryBush, position: [4.2, 0.875, 0]}");
  const Ref<SceneObject> farBush = Spawn("{extends: Prefabs/Environment/BerryBush, position: [9, 0.875, 0]}");
  RunFrames(1);
  ASSERT_TRUE(bush->GetComponent<PayableBush>());

  field->GetComponent<ClearSpaceOnStart>()->ClearNow();
  RunFrames(1);
  EXPECT_FALSE(bush && bush->activeInHierarchy()) << "the bush on the field's ground stays";
  EXPECT_TRUE(farBush && farBush->activeInHierarchy()) << "a bush beyond the field went too";
  EXPECT_TRUE(field && field->activeInHierarchy());
}

}  // namespace
