#include "economy/merchant/resource_collector.h"
#include "realm/dominion.h"
#include "support/scenario.h"

// A worked quarry has its carter, who leads his mule to the camp and back again.

namespace {

TEST(QuarryCarter, HaulsTheQuarrysStoneToTheCampAndGoesBack) {
  Scenario game;
  const float camp = game.managers()->dominion->campfirePosition;
  const Ref<SceneObject> quarry = game.Spawn("Prefabs/Buildings and Interactive/Quarry", camp + 16.f);
  game.Run(0.5f);
  const Ref<ResourceCollector> carter = quarry->GetComponentInChildren<ResourceCollector>();
  ASSERT_TRUE(carter);
  EXPECT_TRUE(game.RunUntil([&] { return std::abs(carter->x() - camp) < 1.f; }, 60.f)) << "to the camp";
  EXPECT_TRUE(game.RunUntil([&] { return std::abs(carter->x() - quarry->x()) < 1.f; }, 60.f)) << "and back";
}

}  // namespace
