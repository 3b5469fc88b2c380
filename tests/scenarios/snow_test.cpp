/*
 * Plays the start of snowfall and the end of winter by calling the world's and the director's
 * handlers directly, then runs the game long enough for the change to reach everything it touches.
 * One test reads the snow stage of the ground tiles, the other the sprites of rocks and reeds.
 * Both check the bare state again after the thaw.
 */
#include <optional>
#include <set>

#include "engine/animation/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "presentation/weather/snow.h"
#include "presentation/weather/snow_animate.h"
#include "presentation/weather/snow_controller.h"
#include "presentation/weather/snow_fader.h"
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
  // The list can hold empty entries, and tiles marked against snow or lying in a cave would stay
  // at stage 0 and spoil the count.
  for (const Ref<Tile>& tile : snowfall->Tiles) {
    if (tile && !tile->noSnow && !game->managers()->caveHelper->IsPositionInCave(tile->x())) open.push_back(tile);
  }
  ASSERT_GT(open.size(), 10u);
  // The wait grows with the number of tiles: 100 tiles give 100 * 0.08 + 3 = 11 s.
  const float oneFall = float(snowfall->Tiles.size()) * 0.08f + 3.f;

  // Gathers the distinct stages, so a set of one value means that all open tiles agree. A tile
  // without active snow counts as 0.
  const auto stages = [&] {
    std::set<int> seen;
    for (const Ref<Tile>& tile : open)
      seen.insert(tile->snow && tile->snow->activeInHierarchy() ? std::min(tile->snow->CurSnowStage(), 3) : 0);
    return seen;
  };
  // The fourth snowfall goes past the deepest stage: min(4, 3) still expects 3.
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

// Snow drifts against the rocks and frost turns the reeds pale at the first snowfall; the thaw takes both away.
TEST(Snow, RocksGatherDriftsAndReedsFrostUntilTheThaw) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const std::vector<Ref<SnowFader>> rocks = Scenes::FindComponents<SnowFader>();
  const std::vector<Ref<SnowAnimate>> reeds = Scenes::FindComponents<SnowAnimate>();
  // Both lists must hold something, because the loops over rocks and the none_of and all_of checks
  // would pass on empty ones.
  ASSERT_FALSE(rocks.empty());
  ASSERT_FALSE(reeds.empty());
  // The layers are children of the rock's first child; a layer without a sprite shows no snow.
  const auto drift = [](const Ref<SnowFader>& rock, int layer) {
    return rock->object()->GetChild(0)->GetChild(layer)->GetComponent<SpriteRenderer>();
  };
  // Frost is read from the tint: red below 0.9 counts as frosted.
  const auto frosted = [](const Ref<SnowAnimate>& reed) {
    return reed->GetComponent<SpriteRenderer>()->color.r < 0.9f;
  };
  for (const Ref<SnowFader>& rock : rocks) EXPECT_FALSE(drift(rock, 0)->sprite) << "No snow before the winter";
  EXPECT_TRUE(std::ranges::none_of(reeds, frosted));

  rocks.front()->setPosition({game->monarch()->x() + 1.5f, rocks.front()->y(), rocks.front()->z()});  // for the picture
  game->Show("rocks-and-reeds-before-snow");
  game->managers()->world->OnStartedSnowing();
  game->Run(float(reeds.size()) * 0.08f + 15.f);
  for (const Ref<SnowFader>& rock : rocks) {
    const Ref<SpriteRenderer> settled = drift(rock, 0);
    // Has to stop the test here, since the next line reads the sprite's name.
    ASSERT_TRUE(settled->sprite);
    EXPECT_EQ(settled->sprite->stripName(), "high") << "The drift has grown to its deepest";
    EXPECT_FLOAT_EQ(settled->alpha(), 1.f);
  }
  EXPECT_TRUE(std::ranges::all_of(reeds, frosted));
  game->Show("rocks-and-reeds-in-snow");

  game->managers()->director->OnWinterEnd();
  game->Run(float(reeds.size()) * 0.08f + 8.f);
  for (const Ref<SnowFader>& rock : rocks) {
    // The thaw shows differently on each layer: layer 0 loses its sprite, while layer 1 has its
    // object switched off.
    EXPECT_FALSE(drift(rock, 0)->sprite);
    EXPECT_FALSE(drift(rock, 1)->object()->activeSelf()) << "The drift has melted";
  }
  EXPECT_TRUE(std::ranges::none_of(reeds, frosted));
  ROAD_ENDS(road);
}

}  // namespace
