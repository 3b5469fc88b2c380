#include <optional>

#include "buildings/castle/campfire.h"
#include "buildings/construction/workable_building.h"
#include "buildings/walls/wall.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "platform/stats/stats.h"
#include "saves/campaign_save_data.h"
#include "scenarios/road.h"
#include "scenarios/voyage.h"
#include "support/scenario.h"
#include "ui/map/map_timeline_menu.h"
#include "ui/menu/menu.h"
#include "units/damageable.h"

namespace {

/// From the open map to the next island in play: by the keyboard, or when `choose` turns the map to another land, by
/// confirming that once the map has slid there. False when the voyage did not end on an island.
[[nodiscard]] ::testing::AssertionResult Voyage(Scenario& game, void (*choose)(MapTimelineMenu&) = nullptr) {
  const Ref<Menu> menu = Menu::Inst();
  if (choose) {
    game.Run(2.f);  // the map slides to the land that has come within reach
    choose(*menu->mapTimelineMenu);
  }
  const bool closed = game.RunUntil(
      [&] {
        if (!choose)
          game.PressOnTowardsPlay();
        else if (game.state() != GameState::Loading)
          menu->mapTimelineMenu->OnButtonConfirm();  // once it has slid there
        return menu->MapState() == MapTimelineState::Closed;
      },
      20.f);
  if (!closed) return ::testing::AssertionFailure() << "the map stayed open";
  if (!game.RunUntil([&] { return game.state() == GameState::Loading; }, 30.f))
    return ::testing::AssertionFailure() << "no voyage";
  if (!game.RunUntil([&] { return game.state() != GameState::Loading; }, 120.f) || !game.RunUntilPlaying())
    return ::testing::AssertionFailure() << "no landing; the game is in " << static_cast<int>(game.state());
  game.monarch()->GetComponent<Damageable>()->invulnerable = true;
  return ::testing::AssertionSuccess();
}

void BackToTheLandBefore(MapTimelineMenu& map) {
  map.OnButtonLeft();  // the land being left, which cannot be chosen
  map.OnButtonLeft();
}

int Land(const Scenario& game) { return game.managers()->game->currentLand; }

std::vector<Ref<Wall>> Walls() { return Scenes::FindComponents<Wall>(); }

// Sailing from land 2 for the first time builds land 3. Walls left on land 2 wear away while the monarch is gone: with
// 36 days away, less the 10 that land 2 bears, the two walls farthest from the camp fall to their wrecks, and the
// nearest takes the last six days and keeps its place.
TEST(DecayVoyage, WallsLeftOnTheThirdLandFallWhileTheMonarchIsAway) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  game->monarch()->GetComponent<Damageable>()->invulnerable = true;
  for (const int land : {1, 2}) {
    ASSERT_TRUE(SailToTheMap(*game)) << "from land " << land - 1;
    ASSERT_TRUE(Voyage(*game));
    ASSERT_EQ(Land(*game), land);
  }

  // Three walls of ten days on land 2, the camp between them; then the boat, which is paid for last.
  const float camp = game->Nearest<Campfire>()->x();
  for (const float offset : {-10.f, 14.f, -20.f}) {
    const Ref<SceneObject> wall = game->Spawn("Prefabs/Buildings and Interactive/Wall2", camp + offset);
    wall->GetComponent<WorkableBuilding>()->CompleteConstruction();
  }
  game->Run(1.f);
  ASSERT_EQ(Walls().size(), 3u);
  ASSERT_TRUE(game->RideTo(camp - 12.f));
  game->Show("decay-walls-before");

  ASSERT_TRUE(SailToTheMap(*game)) << "from land 2";
  EXPECT_EQ(CampaignSaveData::current()->FurthestUnlockedLand(), 3) << "the first sail from land 2 reaches land 3";
  ASSERT_TRUE(Voyage(*game));
  ASSERT_EQ(Land(*game), 3) << "land 3 is built";
  EXPECT_TRUE(Walls().empty()) << "land 3 is new";
  game->Show("decay-land-3");

  // Days pass elsewhere, as they do in a long stay.
  const double left = CampaignSaveData::current()->playTimeDays;
  CampaignSaveData::current()->playTimeDays += 36.0;
  ASSERT_TRUE(SailToTheMap(*game)) << "from land 3";
  ASSERT_TRUE(Voyage(*game, &BackToTheLandBefore));
  ASSERT_EQ(Land(*game), 2);

  const double away = CampaignSaveData::current()->playTimeDays - left;
  // The wall that took only part of its days keeps its place without its records, as a site to be built again.
  const std::vector<Ref<Wall>> standing = Scenes::FindComponents<Wall>(true);
  ASSERT_EQ(standing.size(), 1u) << "after " << away << " days away";
  EXPECT_NEAR(standing.front()->x(), camp - 10.f, 0.5f) << "the wall nearest the camp stands";
  EXPECT_TRUE(standing.front()->GetComponent<WorkableBuilding>()->underConstruction());
  EXPECT_EQ(game->managers()->stats->GetInt(Stat::decayDays), static_cast<int>(std::ceil(away - 10.0)));
  int wrecks = 0;
  for (const Ref<SceneObject>& wreck : Scenes::FindAllWithTag("WallWreck"))
    wrecks += std::abs(wreck->x() - (camp + 14.f)) < 0.5f || std::abs(wreck->x() - (camp - 20.f)) < 0.5f;
  EXPECT_EQ(wrecks, 2) << "the fallen walls left their wrecks";
  ASSERT_TRUE(game->RideTo(camp - 12.f));
  game->Run(1.f);
  game->Show("decay-walls-after");
  ASSERT_TRUE(game->RideTo(camp + 12.f));
  game->Run(1.f);
  game->Show("decay-wreck");
  ROAD_ENDS(road);
}

}  // namespace
