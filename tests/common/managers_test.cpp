#include <optional>

#include "common/scene/managers.h"
#include "scenarios/road.h"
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
  EXPECT_TRUE(game->managers()->level) << "the level, told last, is missing";
  ROAD_ENDS(road);
}

}  // namespace
