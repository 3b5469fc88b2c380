#include <optional>

#include "common/scene/layers.h"
#include "engine/physics/collider.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "world/nature/forest.h"
#include "world/nature/grass.h"

namespace {

/// The middle of the region that an object projects on that layer.
std::optional<float> RegionMiddle(Ref<SceneObject> owner, const char* layer) {
  for (const Ref<SceneObject>& child : owner->children()) {
    if (child->layer() != LayerMask::NameToLayer(layer)) continue;
    if (const Ref<Collider> region = child->GetComponent<Collider>()) return region->bounds().center().x;
  }
  return std::nullopt;
}

/// Sets the monarch down where his steed's head is over `x`.
void HeadOver(Scenario& game, float x) {
  const Ref<Player> monarch = game.monarch();
  for (int settle = 0; settle < 2; ++settle) {
    game.Teleport(x - 0.5f * monarch->localScale().x);
    game.Run(0.5f);
  }
  ASSERT_NEAR(monarch->x() + 0.5f * monarch->localScale().x, x, 0.05f);
}

// The steed feels the ground under its head: grown grass, bare ground where the grass is cut down, and the forest.
TEST(MonarchGround, TheSteedsHeadIsOverGrassBareGroundOrForest) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  ASSERT_TRUE(game->LightTheCamp());  // and so opens the walls around the camp
  const Ref<Player> monarch = game->monarch();
  Ref<Grass> patch;
  for (const Ref<Grass>& grass : Scenes::FindComponents<Grass>()) {
    if (grass->stage() >= 1 && std::abs(grass->x() - monarch->x()) < 40.f) patch = grass;
  }
  ASSERT_TRUE(patch);
  const std::optional<float> grassMiddle = RegionMiddle(patch->object(), Layers::NotGrassable);
  ASSERT_TRUE(grassMiddle);
  HeadOver(*game, *grassMiddle);
  EXPECT_EQ(monarch->groundType, GroundType::Grass);
  patch->setStage(0);
  game->Run(0.1f);
  EXPECT_EQ(monarch->groundType, GroundType::Normal) << "grass cut down to the ground";

  const std::vector<Ref<Forest>> forests = Scenes::FindComponents<Forest>();
  ASSERT_FALSE(forests.empty());
  const std::optional<float> forestMiddle = RegionMiddle(forests.front()->object(), Layers::Forest);
  ASSERT_TRUE(forestMiddle);
  HeadOver(*game, *forestMiddle);
  EXPECT_EQ(monarch->groundType, GroundType::Forest);
  ROAD_ENDS(road);
}

// A steed that stands where a meal is due, spitting at its rider's word, spits and then eats in the same frame.
TEST(MonarchGround, AMealThatIsDueFollowsASpit) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Player> monarch = game->monarch();
  const Ref<Steed> lizard = game->Spawn("Prefabs/Steeds/Lizard", monarch->x())->GetComponent<Steed>();
  monarch->Ride(lizard, false, false);
  lizard->canEat = false;
  lizard->eatGroundTypes = GroundType::Normal | GroundType::Grass | GroundType::Forest;
  game->Run(std::max(lizard->eatDelay, lizard->eatFullStaminaDelay) + 1.f);
  ASSERT_EQ(monarch->actionState, PlayerActionState::Stand);
  ASSERT_TRUE(lizard->IsSpitReady());

  lizard->canEat = true;
  monarch->UpdateActionState(0, false, false, true, false);
  EXPECT_FALSE(lizard->IsSpitReady()) << "it spat";
  EXPECT_EQ(monarch->actionState, PlayerActionState::Eat) << "and eats";
  ROAD_ENDS(road);
}

}  // namespace
