#include <optional>

#include "common/scene/managers.h"
#include "engine/physics/collider.h"
#include "engine/scene/layer_mask.h"
#include "flow/game.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/island_survey.h"
#include "scenarios/road.h"
#include "support/scenario.h"

namespace {

// A crown knocked off at the end of the pier, out over the sea, falls back where the monarch can ride to it, and the
// game goes on once it is back on the head.
TEST(CrownInPlay, KnockedOffTowardsTheSeaAtTheLandsEndItFallsWithinReachAndTheGameGoesOn) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Collider> end = RideToTheWesternLandsEnd(*game);
  ASSERT_TRUE(end);
  const Ref<Player> monarch = game->monarch();

  // The hardest knock a hit gives, straight out to sea.
  monarch->LoseCrown(Vector2(-1.f, 1.f) * 6.f, false, false);
  const Ref<Crown> crown = game->managers()->dominion->droppedP1Crown;
  ASSERT_TRUE(crown);
  game->Run(0.5f);
  game->Show("crown-lands-end-flight");
  float farthest = crown->x();
  ASSERT_TRUE(game->RunUntil(
      [&] {
        farthest = std::min(farthest, crown->x());
        return monarch->hasCrown;
      },
      20.f))
      << "the crown lies at " << crown->x() << ", the monarch at " << monarch->x();
  EXPECT_GT(farthest, end->bounds().xMax()) << "it never crossed the wall";
  EXPECT_EQ(Time::timeScale(), 1.f);

  const float hour = game->managers()->director->currentTime();
  game->Run(5.f);
  EXPECT_GT(game->managers()->director->currentTime(), hour) << "the clock runs on";
  EXPECT_EQ(game->managers()->game->state(), Game::State::Playing);
  game->Show("crown-lands-end-back");
  ROAD_ENDS(road);
}

}  // namespace
