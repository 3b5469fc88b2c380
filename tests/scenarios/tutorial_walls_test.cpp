/*
 * Checks the two walls that hold a new monarch near the camp. In an ordinary game he rides against
 * each in turn, then pays for the campfire and rides on past where the eastern one stood. In a
 * challenge none is found, and one spawned there removes itself.
 */
#include <optional>

#include "economy/payable_upgrade.h"
#include "monarch/player.h"
#include "platform/stats/achievement.h"
#include "platform/stats/stats.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "wildlife/guide/ghost_hint_data.h"
#include "wildlife/guide/tutorial_wall.h"
#include "world/challenge/challenge_data.h"

namespace {

TEST(TutorialWalls, KeepTheNewMonarchByTheCampUntilTheFireIsLit) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  std::vector<Ref<TutorialWall>> walls = Scenes::FindComponents<TutorialWall>();
  ASSERT_EQ(walls.size(), 2u);
  // Sorted by place, so that walls[0] is the western one whatever order the search returns.
  std::ranges::sort(walls, {}, [](const Ref<TutorialWall>& wall) { return wall->x(); });
  const float west = walls[0]->x(), east = walls[1]->x();
  const Ref<PayableUpgrade> campfire = game->Nearest<PayableUpgrade>(0.f);
  ASSERT_TRUE(campfire);
  EXPECT_LT(west, game->monarch()->x()) << "one behind the landing";
  EXPECT_GT(east, campfire->x()) << "and one beyond the camp";

  // A ride that fails could merely have been slow, so the monarch's place is checked against the
  // wall as well.
  EXPECT_FALSE(game->RideTo(east + 4.f, 15.f));
  EXPECT_LT(game->monarch()->x(), east) << "the way on is barred";
  game->Show("tutorial wall");
  EXPECT_FALSE(game->RideTo(west - 4.f, 30.f));
  EXPECT_GT(game->monarch()->x(), west) << "and so is the way back";

  game->SetCoins(10);
  ASSERT_TRUE(game->PayFor(campfire));
  game->Run(0.5f);
  EXPECT_TRUE(Scenes::FindComponents<TutorialWall>().empty()) << "a lit fire takes both away";
  EXPECT_TRUE(game->RideTo(east + 4.f, 20.f));
  ROAD_ENDS(road);
}

TEST(TutorialWalls, InAChallengeTheyAreGoneAtOnce) {
  Road road;
  std::optional<Scenario> game = Launch(road, {.challenge = 4});
  if (!game) ROAD_ENDS(road);
  ASSERT_TRUE(ChallengeData::Current());
  EXPECT_TRUE(Scenes::FindComponents<TutorialWall>().empty()) << "the island's own walls";

  // One put up now, though the fire is not lit and its lesson would keep it standing anywhere else.
  const Ref<TutorialWall> wall =
      game->Spawn("Prefabs/Wildlife/TutorialWall", game->monarch()->x() + 3.f)->GetComponent<TutorialWall>();
  // If these requirements were not met, the wall's going could have that cause instead of the
  // challenge.
  ASSERT_TRUE(Achievement::CheckAll(wall->hintData->statRequirements, *game->managers()->stats));
  game->Frame();
  game->Frame();
  // The reference turns false once the wall is destroyed.
  EXPECT_FALSE(wall) << "it goes on its first frames";
  ROAD_ENDS(road);
}

}  // namespace
