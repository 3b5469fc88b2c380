#include <optional>

#include "common/scene/managers.h"
#include "engine/physics/collider.h"
#include "flow/game.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "world/level/level.h"
#include "world/level/level_config.h"
#include "world/world.h"

namespace {

TEST(WorldInPlay, TheIslandIsAtLeastItsWidthWithGroundAtItsHeightAndBoundsEightWithinIt) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<SceneObject> ground = game->managers()->level->ground;
  const Ref<BoxCollider> box = ground->GetComponent<BoxCollider>();
  const float width = box->size().x;
  EXPECT_GE(width, float(game->managers()->game->currentLevelConfig->minLevelWidth));
  EXPECT_EQ(box->size().y, 0.875f);
  EXPECT_EQ(box->bounds().yMax(), 0.875f) << "the ground is 0.875 high";
  const World& world = *game->managers()->world;
  EXPECT_FLOAT_EQ(world.GetWorldBounds(Side::Left), ground->x() - width / 2.f + 8.f);
  EXPECT_FLOAT_EQ(world.GetWorldBounds(Side::Right), ground->x() + width / 2.f - 8.f);
  ROAD_ENDS(road);
}

TEST(WorldInPlay, TheWindTurnsAtMostAtOneTwentiethASecond) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const World& world = *game->managers()->world;
  float last = world.Wind(), least = last, most = last;
  for (const float start = Time::time(); Time::time() < start + 200.f; game->Frame()) {
    const float now = world.Wind();
    EXPECT_LE(std::abs(now - last), 0.05f * Time::deltaTime() + 1e-6f) << "at " << Time::time();
    least = std::min(least, now);
    most = std::max(most, now);
    last = now;
  }
  EXPECT_GT(most - least, 0.5f) << "and does turn within 200 s";
  ROAD_ENDS(road);
}

}  // namespace
