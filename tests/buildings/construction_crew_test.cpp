/*
 * Runs real workers against real building prefabs in a small world and watches who takes up the
 * work and when a site is finished. The tests read progress from the site's build points and the
 * crew from each worker's current and queued work. A building needs a couple of frames after it is
 * spawned before it stands as a site, so each test runs them before it looks at the scaffolding.
 */
#include "buildings/construction/workable_building.h"
#include "citizens/worker.h"
#include "economy/border/payable_border.h"
#include "economy/shops/payable_shop.h"
#include "realm/dominion.h"
#include "units/little_world.h"

namespace {

// How many of the workers are on their way to the site or at work on it.
int CrewOf(const Ref<WorkableBuilding>& site, const std::vector<Ref<Worker>>& workers) {
  // A worker counts once even when the site is both his current and his queued work.
  return static_cast<int>(std::ranges::count_if(workers, [&](const Ref<Worker>& worker) {
    return worker->currentWork() == site || worker->queuedWork() == site;
  }));
}

TEST(ConstructionCrew, TwoOfThreeWorkersBuildAWallAndItStandsAfterItsWorkSteps) {
  LittleWorld world;
  const Ref<WorkableBuilding> site = world.Spawn<WorkableBuilding>("Prefabs/Buildings and Interactive/Wall1", 6.f);
  // The two nearest and one far off.
  const std::vector<Ref<Worker>> workers = {world.Spawn<Worker>("Prefabs/Characters/Worker", 3.f),
                                            world.Spawn<Worker>("Prefabs/Characters/Worker", 9.f),
                                            world.Spawn<Worker>("Prefabs/Characters/Worker", 30.f)};
  RunFrames(2);
  ASSERT_TRUE(site->underConstruction());
  EXPECT_FALSE(site->activeInHierarchy()) << "the wall hides behind its scaffolding";
  EXPECT_TRUE(Scenes::FindWithTag("ScaffoldingWall"));

  int most = 0;
  float lastPoints = 0.f;
  int steps = 0;
  // The condition also takes the measurements. A step is counted when the points differ from those
  // of the last check, so two steps between two checks would count as one and leave the total
  // short of buildPoints.
  const bool built = RunUntil(
      [&] {
        most = std::max(most, CrewOf(site, workers));
        EXPECT_NE(workers[2]->currentWork(), site) << "the third has no place there";
        if (site->currentBuildPoints() != lastPoints) {
          ++steps;
          lastPoints = site->currentBuildPoints();
        }
        return !site->underConstruction();
      },
      60.f);
  ASSERT_TRUE(built);
  EXPECT_EQ(most, 2);
  EXPECT_EQ(steps, site->buildPoints) << "one step at a time";
  RunFrames(2);
  EXPECT_TRUE(site->activeInHierarchy());
  EXPECT_FALSE(Scenes::FindWithTag("ScaffoldingWall"));
}

// The portal stands at 24. The wall at 18.5 is 5.5 away and is refused, while the one at 17.5 is
// 6.5 away and is built.
TEST(ConstructionCrew, NobodyBuildsWithinSixOfAPortal) {
  LittleWorld world;
  // A finished wall moves the border, which the realm marks with a banner.
  Managers::Inst()->dominion->borderPrefab =
      Content::Load<SceneObject>("Prefabs/Buildings and Interactive/Border")->GetComponent<PayableBorder>();
  const Ref<SceneObject> portal = world.Spawn("Prefabs/Enemies/Portal", 24.f);
  const Ref<WorkableBuilding> tooNear = world.Spawn<WorkableBuilding>("Prefabs/Buildings and Interactive/Wall1", 18.5f);
  const Ref<Worker> worker = world.Spawn<Worker>("Prefabs/Characters/Worker", 12.f);
  RunSeconds(5.f);
  EXPECT_NE(worker->currentWork(), tooNear);
  EXPECT_NE(worker->queuedWork(), tooNear);
  EXPECT_EQ(tooNear->currentBuildPoints(), 0.f) << "a site " << portal->x() - tooNear->x() << " from the portal";

  // The same worker is used for both sites. That he finishes this one shows he was able to work
  // all along, and that the other was left alone for its place.
  const Ref<WorkableBuilding> inside = world.Spawn<WorkableBuilding>("Prefabs/Buildings and Interactive/Wall1", 17.5f);
  ASSERT_TRUE(RunUntil([&] { return !inside->underConstruction(); }, 60.f)) << "one a little further in is built";
  EXPECT_TRUE(tooNear->underConstruction());
}

TEST(ConstructionCrew, BuildsANewShopWhichThenStocksWhatThePlannerScheduled) {
  LittleWorld world;
  const Ref<PayableShop> shop = world.Spawn<PayableShop>("Prefabs/Buildings and Interactive/ShopScythe", 5.f);
  // The order is given while the shop is still unbuilt. It has to outlast the construction, since
  // the two items are counted only once the site is finished.
  shop->ScheduleResupply(2);
  const Ref<WorkableBuilding> site = shop->GetComponent<WorkableBuilding>();
  RunFrames(2);
  ASSERT_TRUE(site->underConstruction()) << "it stands as a site first";
  EXPECT_FALSE(shop->CanPay(nullptr)) << "and sells nothing yet";
  EXPECT_TRUE(Scenes::FindWithTag("ScaffoldingShop"));

  world.Spawn<Worker>("Prefabs/Characters/Worker", 0.f);
  ASSERT_TRUE(RunUntil([&] { return !site->underConstruction(); }, 60.f)) << "a worker builds it";
  RunFrames(2);
  EXPECT_EQ(shop->GetItemCount(), 2) << "and it stocks what was scheduled";
  EXPECT_TRUE(shop->CanPay(nullptr));

  const Ref<PayableShop> bows = world.Spawn<PayableShop>("Prefabs/Buildings and Interactive/ShopBow", -8.f);
  RunFrames(2);
  EXPECT_FALSE(bows->GetComponent<WorkableBuilding>()) << "the first shops stand at once";
}

}  // namespace
