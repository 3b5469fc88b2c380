#include <optional>

#include "buildings/construction/workable_building.h"
#include "common/scene/managers.h"
#include "enemies/units/crown_stealer.h"
#include "engine/input/key_code.h"
#include "engine/physics/collider.h"
#include "engine/scene/layer_mask.h"
#include "flow/game.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "playtest/bot.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/island_survey.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"
#include "units/droppables/droppable.h"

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
        return crown->collider->enabled();
      },
      20.f))
      << "the crown never came to rest: it is at " << crown->x() << ", " << crown->y();
  // It can be touched only once it hovers, and the monarch rides up to it.
  ASSERT_TRUE(game->RunUntil(
      [&] {
        if (crown->activeInHierarchy()) game->SteerTowards(crown->x(), 0.1f);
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

// The slow motion of a crown's flight stands still while the menu is open, and goes on from where it stood once the
// menu closes: it neither wakes the paused game nor skips to its end.
TEST(CrownInPlay, ItsSlowMotionStandsStillWhileTheMenuIsOpen) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  game->monarch()->LoseCrown(Vector2(0.f, 1.f) * 4.f, false, false);
  game->Run(0.2f);
  const float slowing = Time::timeScale();
  ASSERT_LT(slowing, 0.95f) << "it does not slow the world";

  game->Tap(KeyCode::Tab);
  game->Run(0.1f);
  ASSERT_TRUE(Menu::IsMenuShown());
  for (int frame = 0; frame < 60; ++frame) {
    game->Frame();
    ASSERT_EQ(Time::timeScale(), 0.f) << "the paused game woke " << frame << " frames on";
  }
  game->Tap(KeyCode::Escape);
  ASSERT_TRUE(game->RunUntil([] { return Time::timeScale() > 0.f; }, 1.f));
  EXPECT_NEAR(Time::timeScale(), slowing, 0.08f) << "it did not go on from where it stood";
  ASSERT_TRUE(game->RunUntil([] { return Time::timeScale() < 0.31f; }, 2.f)) << "nor to its end";
  ROAD_ENDS(road);
}

// A crown that fell at the foot of a wall inside the realm, with a crown stealer that leaps the wall to and fro beside
// it for as long as it lies there and never reaches it: the steady player rides in past the stealer and wears it again.
TEST(CrownInPlay, TheSteadyPlayerTakesBackACrownLyingAtTheFootOfAWallThatAStealerLeaps) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Player> monarch = game->monarch();
  const float wall = game->OpenGround(game->managers()->dominion->campfirePosition - 8.f, -1);
  WorkableBuilding::AllAutoBuild = true;
  ASSERT_TRUE(game->Spawn("Prefabs/Buildings and Interactive/Wall5", wall));
  ASSERT_TRUE(game->Spawn("Prefabs/Buildings and Interactive/Wall5", wall - 14.f));
  game->Run(1.f);
  WorkableBuilding::AllAutoBuild = false;
  game->Teleport(wall + 0.7f);
  game->Run(0.2f);
  monarch->LoseCrown(Vector2(0.f, 1.f), false, false);
  const Ref<Crown> crown = game->managers()->dominion->droppedP1Crown;
  ASSERT_TRUE(crown);
  game->Teleport(wall + 4.f);
  game->Spawn("Prefabs/Enemies/Stealer", wall - 4.5f);
  ASSERT_TRUE(game->RunUntil(
      [&] { return crown->collider->enabled() && crown->droppable->CanBePickedUp(monarch->object()); }, 10.f))
      << "the crown hovers at " << crown->x() << ", " << crown->y();

  const std::unique_ptr<Bot> player = Bot::Create("steady", 1);
  const Ref<CrownStealer> stealer = game->Nearest<CrownStealer>();
  ASSERT_TRUE(stealer);
  const float start = std::abs(crown->x() - monarch->x());
  float farthest = start, nearest = Mathf::Infinity;
  const bool crowned = game->RunUntil(
      [&] {
        player->Act(*game);
        if (game->managers()->dominion->droppedP1Crown == crown)
          farthest = std::max(farthest, std::abs(crown->x() - monarch->x()));
        nearest = std::min(nearest, std::abs(stealer->x() - monarch->x()));
        return monarch->hasCrown;
      },
      10.f);
  game->Show("crown-at-the-wall-stealer");
  EXPECT_TRUE(crowned) << "the crown lies at " << (crown ? crown->x() : 0.f) << ", the monarch at " << monarch->x()
                       << ", the stealer at " << stealer->x();
  EXPECT_LT(farthest, start + 0.5f) << "the monarch rode away from his crown";
  EXPECT_LT(nearest, 5.f) << "the stealer was about the crown";
  ROAD_ENDS(road);
}

}  // namespace
