#include <optional>

#include "economy/payable_manager.h"
#include "economy/payable_upgrade.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "services/text/localized_text.h"
#include "support/scenario.h"
#include "wildlife/guide/ghost.h"
#include "wildlife/guide/ghost_hint_data.h"
#include "wildlife/guide/ghost_hint_object_text.h"

namespace {

// On a new island the guide takes up the camp's hint, fades in beside the monarch and leads the way there.
TEST(FirstIsland, TheGuideShowsTheWayToTheCamp) {
  Road road;
  std::optional<Scenario> game;
  try {
    game.emplace();
  } catch (const std::exception& error) {
    road.Stop(error.what());
  }
  if (!game) ROAD_ENDS(road);

  const auto ghost = [] { return Scenes::FindComponent<Ghost>(); };
  const bool appeared = game->RunUntil([&] { return ghost() && ghost()->CurrentHintData(); }, 20.f);
  if (!appeared) road.Stop("The guide took up no hint");
  if (!appeared) ROAD_ENDS(road);
  EXPECT_EQ(ghost()->CurrentHintData()->name(), "LightCampfire");
  game->Run(1.f);
  EXPECT_NEAR(ghost()->GetComponent<SpriteRenderer>()->alpha(), 0.7f, 0.01f);
  game->Show("guide");

  // It waits where it is until the monarch comes by, and then shows its words by the camp.
  (void)game->RideTo(ghost()->x() + 1.f, 40.f);
  const bool speaks = game->RunUntil([&] { return !ghost()->objectHint()->locText->textID.empty(); }, 5.f);
  EXPECT_TRUE(speaks);
  EXPECT_EQ(ghost()->objectHint()->locText->textID, "hintLightCampfire");
  game->Show("guide-speaks");

  const Ref<PayableUpgrade> campfire = game->Nearest<PayableUpgrade>(0.f);
  if (!campfire) road.Stop("The first island has no campfire to pay for");
  if (!campfire) ROAD_ENDS(road);
  // The camp takes coins while the guide teaches it.
  EXPECT_TRUE(game->managers()->payables->CanPay(campfire));
  game->SetCoins(10);
  EXPECT_TRUE(game->PayFor(campfire));
  const bool movedOn = game->RunUntil(
      [&] {
        const Ref<GhostHintData> hint = ghost()->CurrentHintData();
        return !hint || hint->name() != "LightCampfire";
      },
      10.f);
  EXPECT_TRUE(movedOn) << "the guide still teaches the lit camp";
  ROAD_ENDS(road);
}

}  // namespace
