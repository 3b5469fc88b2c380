#include <optional>
#include <set>

#include "engine/render/sprite_renderer.h"
#include "presentation/weather/snow.h"
#include "presentation/weather/snow_controller.h"
#include "realm/director.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "world/cave/cave_helper.h"
#include "world/nature/tile.h"
#include "world/world.h"

namespace {

// Each snowfall deepens the snow on every open ground tile by a stage, up to three; the end of winter melts it away.
TEST(Snow, GroundSnowDeepensInThreeStagesAndMeltsWhenWinterEnds) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<SnowController> snowfall = SnowController::Current();
  ASSERT_TRUE(snowfall);
  std::vector<Ref<Tile>> open;
  for (const Ref<Tile>& tile : snowfall->Tiles) {
    if (tile && !tile->noSnow && !game->managers()->caveHelper->IsPositionInCave(tile->x())) open.push_back(tile);
  }
  ASSERT_GT(open.size(), 10u);
  const float oneFall = float(snowfall->Tiles.size()) * 0.08f + 3.f;

  const auto stages = [&] {
    std::set<int> seen;
    for (const Ref<Tile>& tile : open)
      seen.insert(tile->snow && tile->snow->activeInHierarchy() ? std::min(tile->snow->CurSnowStage(), 3) : 0);
    return seen;
  };
  for (int stage = 1; stage <= 4; ++stage) {
    game->managers()->world->OnStartedSnowing();
    game->Run(oneFall);
    EXPECT_EQ(stages(), std::set{std::min(stage, 3)}) << "after snowfall " << stage;
  }
  for (const Ref<Snow>& snow : Scenes::FindComponents<Snow>()) {
    EXPECT_FALSE(game->managers()->caveHelper->IsPositionInCave(snow->x())) << "No snow lies in a cave";
  }
  game->Show("snow-deep");

  game->managers()->director->OnWinterEnd();
  game->Run(oneFall + 15.f);  // each stage fades for 250 frames
  EXPECT_EQ(stages(), std::set{0}) << "It has melted";
  EXPECT_TRUE(Scenes::FindComponents<Snow>().empty());
  ROAD_ENDS(road);
}

}  // namespace
