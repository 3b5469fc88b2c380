#include <optional>

#include "common/scene/managers.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "scenarios/road.h"
#include "soldiers/npc_shield_user.h"
#include "support/scenario.h"

namespace {

// Every manager of the table is in the main scene, and they are initialised and told of the level in the table's order.
TEST(Managers, TheMainSceneHoldsEveryManagerInTheOrderOfTheTable) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  std::vector<std::string> names;
  for (const Ref<Manager>& manager : game->managers()->managers) names.push_back(manager->typeInfo().name);
  EXPECT_THAT(names,
              testing::ElementsAre("Holder", "Stats", "CaveHelper", "World", "PoolManager", "AchievementManager",
                                   "Dominion", "ShopPlanner", "Director", "TutorialManager", "Game", "AudioManager",
                                   "Blender", "AmbientManager", "EnemyManager", "TouchControls", "MoveBlockManager",
                                   "PayableManager", "PS4AchievementManager", "ComponentCacher", "DroppableRegistrar",
                                   "RichPresence", "ChallengeManager", "JobPriorities"));
  EXPECT_TRUE(game->managers()->level()) << "the level, told last, is missing";
  ROAD_ENDS(road);
}

// In the north an archer carries a shield: the biome's own archer stands in for the common one, in the first island
// and again after the island has been loaded anew.
TEST(Managers, AfterAReloadTheBiomesOwnTemplatesStillSpawn) {
  Road road;
  std::optional<Scenario> game;
  try {
    game.emplace(Scenario::Options{.biome = 3});
  } catch (const std::exception& error) {
    road.Stop(error.what());
  }
  if (!game) ROAD_ENDS(road);
  const auto northern = [&] {
    const Ref<SceneObject> archer = game->Spawn("Prefabs/Characters/Archer", game->monarch()->x() + 2.f);
    return archer && archer->activeInHierarchy() && archer->GetComponent<NpcShieldUser>();
  };
  ASSERT_TRUE(northern()) << "the first island";

  const Ref<Managers> before = game->managers();
  game->managers()->game->Reload();
  ASSERT_TRUE(game->RunUntil([&] { return !game->isPlaying(); }, 10.f)) << "the island was not left";
  ASSERT_TRUE(game->RunUntilPlaying());
  ASSERT_FALSE(before) << "the island's scene was not loaded anew";
  EXPECT_TRUE(northern()) << "after the reload";
  game->Run(1.f);
  ROAD_ENDS(road);
}

}  // namespace
