#include <optional>

#include "common/scene/managers.h"
#include "economy/payable_manager.h"
#include "monarch/player.h"
#include "scenarios/road.h"
#include "support/scenario.h"

namespace {

// A tilled field keeps shops and berry bushes off its ground, though nobody pays into it.
TEST(FarmField, NoShopOrBushFindsRoomOnAField) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  PayableManager& payables = *game->managers()->payables;
  // The open ground nearest the monarch, on either side.
  const float from = game->monarch()->x();
  float at = from - 6.f;
  for (float step = 6.f; step < 120.f && payables.OverlapsAnyExclusions(at, 2.f, false); step += 1.f) {
    at = payables.OverlapsAnyExclusions(from - step, 2.f, false) ? from + step : from - step;
  }
  ASSERT_FALSE(payables.OverlapsAnyExclusions(at, 2.f, false)) << "open ground to begin with";
  ASSERT_TRUE(game->Spawn("Prefabs/Buildings and Interactive/Farmland", at));
  game->Run(0.2f);
  EXPECT_TRUE(payables.OverlapsAnyExclusions(at + 0.7f, 0.f, false)) << "the field's own ground";
  EXPECT_TRUE(payables.OverlapsAnyExclusions(at + 1.2f, 0.5f, false)) << "a shop that would reach onto it";
  EXPECT_FALSE(payables.OverlapsAnyExclusions(at + 1.5f, 0.5f, false)) << "one that stays clear of it";
  ROAD_ENDS(road);
}

}  // namespace
