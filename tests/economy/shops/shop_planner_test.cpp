#include "economy/shops/shop_planner.h"

#include "common/units/mover.h"
#include "economy/payable_manager.h"
#include "economy/shops/shop_tag.h"
#include "support/testing.h"

namespace {

class ShopPlannerTest : public testing::Test {
 protected:
  Ref<SceneObject> Shop(ShopType type) {
    return Spawn(Format("components: {{ShopTag: {{type: {0}}}}}", static_cast<int>(type)));
  }

  const Ref<ShopPlanner> planner = Spawn("components: {ShopPlanner: {}}")->GetComponent<ShopPlanner>();
};

TEST_F(ShopPlannerTest, AShopThatGoesLeavesItsSuccessorInPlace) {
  const Ref<SceneObject> sinking = Shop(ShopType::Scythe);
  planner->AddShop(sinking);
  EXPECT_TRUE(planner->HasPlacedShop(ShopType::Scythe, sinking));

  const Ref<SceneObject> successor = Shop(ShopType::Scythe);
  {
    LogCapture log;
    planner->AddShop(successor);
    EXPECT_TRUE(log.Contains("existing entry will be overwritten"));
  }
  planner->RemoveShop(sinking);
  EXPECT_TRUE(planner->HasPlacedShop(ShopType::Scythe, successor));
  EXPECT_EQ(planner->shops().size(), 1u);
  planner->RemoveShop(successor);
  EXPECT_FALSE(planner->HasPlacedShop(ShopType::Scythe));
}

TEST_F(ShopPlannerTest, AKindIsQueuedOnceAndTheQueueKeepsItsSidesInTheSave) {
  planner->QueueNewShopForPlacement(ShopType::Forge);
  {
    LogCapture log;
    planner->QueueNewShopForPlacement(ShopType::Forge);
    EXPECT_TRUE(log.Contains("Tried to add already queued shop"));
  }
  planner->QueueNewShopForPlacement(ShopType::PikeLeft, Side::Left);
  planner->QueueNewShopForPlacement(ShopType::NinjaRight, Side::Right);
  std::vector<SerializableShopPlaceQueueData> saved;
  planner->PopulateShopQueueData(saved);
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].shopSide, 0);
  EXPECT_EQ(saved[1].shopSide, -1);
  EXPECT_EQ(saved[2].shopSide, 1);

  const Ref<ShopPlanner> loaded = Spawn("components: {ShopPlanner: {}}")->GetComponent<ShopPlanner>();
  loaded->ApplyShopQueueData(saved);
  const auto& queue = loaded->queuedShopPlacements();
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_FALSE(queue[0].shopSide.has_value());
  EXPECT_EQ(queue[1].shopSide, Side::Left);
  EXPECT_EQ(queue[2].shopSide, Side::Right);
}

TEST_F(ShopPlannerTest, AnOldPikeShopBecomesOneOnEachSide) {
  planner->ApplyShopQueueData({{ShopType::Pike_OLDHANDLE, 0, 2}});
  planner->ValidateSidedShopStatus();
  const auto& queue = planner->queuedShopPlacements();
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0].shopType, ShopType::PikeLeft);
  EXPECT_EQ(queue[0].shopSide, Side::Left);
  EXPECT_EQ(queue[1].shopType, ShopType::PikeRight);
}

TEST(IdlingAreas, ASpotIsFreeNearTheCampButNotAtItNorByAFixedPayable) {
  Spawn("components: {Managers: {}, PayableManager: {}}");
  EXPECT_FALSE(IdlingAreas::IsSpotFree(0.f, -30.f, 30.f)) << "the campfire itself";
  EXPECT_TRUE(IdlingAreas::IsSpotFree(2.f, -30.f, 30.f));
  EXPECT_FALSE(IdlingAreas::IsSpotFree(23.9f, -30.f, 30.f)) << "it reaches beyond 24";
  EXPECT_FALSE(IdlingAreas::IsSpotFree(2.f, -30.f, 2.1f)) << "beyond the border";

  Spawn("{position: [5, 0, 0], components: {ShopTag: {}, PayableShop: {maxItems: 1}}}");
  EXPECT_FALSE(IdlingAreas::IsSpotFree(5.f, -30.f, 30.f)) << "a shop stands there";
  const Ref<SceneObject> walker =
      Spawn("{position: [9, 0, 0], components: {Rigidbody: {}, Mover: {}, PayableShop: {maxItems: 1}}}");
  EXPECT_TRUE(IdlingAreas::IsSpotFree(9.f, -30.f, 30.f)) << "one that walks about is in nobody's way for long";

  IdlingAreas areas;
  const FloatRange fallback = areas.GetIdlingArea(walker->GetComponent<Mover>());
  EXPECT_EQ(fallback.min, -4.f) << "with no areas, around the campfire";
  EXPECT_EQ(fallback.max, 4.f);
}

}  // namespace
