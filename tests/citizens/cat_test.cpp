/*
 * Checks how a cat comes to belong to a farm and that a pooled cat forgets it. In the first test a
 * cat follows the cat cart to a finished farmhouse, moves in and stays when the cart leaves.
 */
#include "citizens/pets/cat.h"
#include "buildings/construction/workable_building.h"
#include "buildings/farms/farmhouse.h"
#include "buildings/farms/farmland.h"
#include "common/scene/pool.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "realm/holder.h"
#include "units/little_world.h"

namespace {

TEST(Cat, LedByTheCatCartToAFarmhouseItStaysThere) {
  LittleWorld world;
  // The farmland prefab is in the holder before the farm is spawned, so it is there when the farm
  // needs it.
  Managers::Inst()->holder->farmlandPrefab =
      Content::Load<SceneObject>("Prefabs/Buildings and Interactive/Farmland")->GetComponent<Farmland>();
  const Ref<SceneObject> farm = world.Spawn("Prefabs/Buildings and Interactive/Farm1", 14.f);
  farm->GetComponent<WorkableBuilding>()->ApplyData(WorkableBuildingData{100.f});
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  const Ref<Steed> cart = world.Spawn<Steed>("Prefabs/Steeds/Catcart_frostreach", 0.f);
  monarch->Ride(cart, false, false);
  const Ref<Cat> cat = world.Spawn<Cat>("Prefabs/Characters/Cat", 1.5f);
  RunSeconds(3.f);
  ASSERT_TRUE(monarch->steed());
  EXPECT_EQ(monarch->steed()->steedType, SteedType::CatCart);

  // The cart goes to the farm at a walk.
  for (float x = 2.f; x <= 13.f; x += 1.f) {
    // Cart and rider are moved together by hand, one unit a second, slow enough for the cat to
    // keep up.
    cart->setX(x);
    monarch->setX(x);
    RunSeconds(1.f);
  }
  ASSERT_TRUE(RunUntil([&] { return cat->domesticated; }, 10.f)) << "within three of the farm it moves in";
  EXPECT_EQ(cat->farmHouse, farm->GetComponent<Farmhouse>());

  // The cart ends at -10, 24 units from the farm, so a cat that still followed it would be far
  // outside the limit below.
  for (float x = 12.f; x >= -10.f; x -= 1.f) {
    cart->setX(x);
    monarch->setX(x);
    RunSeconds(0.5f);
  }
  RunSeconds(20.f);
  EXPECT_LT(std::abs(cat->x() - farm->x()), 3.5f) << "and stays when the cart leaves";
}

// Cats come out of a pool: a farm's cat despawned is a wild cat in its next life.
TEST(Cat, APooledCatIsBornWild) {
  LittleWorld world;
  const Ref<Cat> cat = world.Spawn<Cat>("Prefabs/Characters/Cat", 0.f);
  RunFrames(2);
  cat->domesticated = true;
  Pool::Despawn(cat->object());
  RunFrames(2);
  const Ref<Cat> again = world.Spawn<Cat>("Prefabs/Characters/Cat", 5.f);
  // The pool must hand back the very same cat, or the checks below would prove nothing.
  ASSERT_EQ(again, cat);
  RunFrames(2);
  EXPECT_FALSE(again->domesticated);
  EXPECT_FALSE(again->farmHouse);
}

}  // namespace
