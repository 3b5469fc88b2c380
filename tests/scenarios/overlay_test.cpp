#include "engine/canvas/text.h"
#include "flow/game.h"
#include "realm/director.h"
#include "support/scenario.h"
#include "ui/ingame/interface_overlay.h"

namespace {

// The day of the reign comes up in numerals at dawn, stays for ten seconds and fades.
TEST(Overlay, DawnShowsTheDayOfTheReignForTenSeconds) {
  Scenario game;
  const Ref<Director> director = game.managers()->director;
  director->SetTotalDaysInReign(13);
  director->AdvanceTimeTo(23.9f);
  ASSERT_TRUE(game.RunUntil([&] { return director->TotalDaysInReign() == 14; }, 30.f));
  director->AdvanceTimeTo(7.9f);
  const Ref<InterfaceOverlay> overlay = game.managers()->game->interfaceOverlay;
  const Ref<Text> day = overlay->FindChild("Day")->GetComponent<Text>();
  ASSERT_TRUE(game.RunUntil([&] { return overlay->activeInHierarchy() && day->crossFadedAlpha() > 0.99f; }, 30.f));
  EXPECT_EQ(director->TotalDaysInReign(), 14);
  EXPECT_EQ(day->text, "xiv");
  game.Show("day-fourteen");

  game.Run(9.f);
  EXPECT_GT(day->crossFadedAlpha(), 0.99f) << "still there after 9 s";
  game.Run(2.5f);
  EXPECT_LT(day->crossFadedAlpha(), 0.01f);
}

}  // namespace
