/*
 * Plays a first campaign to its second day, which completes the starting tutorial, then begins
 * another from the menu and presses on through its intro into play. Completion is read both from
 * the running game's tutorial manager and from the loaded global save, and both must still hold in
 * the new campaign.
 */
#include <optional>

#include "common/scene/managers.h"
#include "engine/canvas/button.h"
#include "engine/content/content.h"
#include "realm/director.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"
#include "ui/slots/save_data_panel.h"
#include "wildlife/guide/tutorial_manager.h"

namespace {

bool IsTutorialComplete() { return GlobalSaveData::loaded() && GlobalSaveData::loaded()->HasCompletedTutorial(); }

// The starting tutorial is done once for the device: a new campaign begun afterwards, in another slot, offers to skip
// the intro and does not teach again.
TEST(TutorialCampaigns, CompletedOnTheSecondDayItStaysCompleteInANewCampaign) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const int firstSlot = GlobalSaveData::loaded()->currentCampaign();
  ASSERT_FALSE(game->managers()->tutorial->isStartingTutorialComplete());

  Director& clock = *game->managers()->director;
  // Just short of midnight, so that the day turns while the game runs, within the 5 s allowed
  // below.
  clock.AdvanceTimeTo(23.99f);
  ASSERT_TRUE(game->RunUntil([&] { return clock.TotalDaysInReign() == 2; }, 5.f));
  ASSERT_TRUE(game->managers()->tutorial->isStartingTutorialComplete());
  ASSERT_TRUE(IsTutorialComplete());

  // A new game in an empty slot, from the paused menu's campaigns.
  game->Tap(KeyCode::Tab);
  game->Run(1.f);
  ASSERT_TRUE(Content::CallMethod(Menu::Inst()->object(), "OnButtonCampaign"));
  game->Run(1.f);
  const std::vector<Ref<SaveDataPanel>> cards = Menu::Inst()->GetComponentsInChildren<SaveDataPanel>();
  // The cards stand in the order of their slots.
  int newSlot = 0;
  while (newSlot < std::ssize(cards) && !GlobalSaveData::IsCampaignNew(newSlot)) ++newSlot;
  // With no new slot the search ends at the number of cards, and this stops the test before it
  // indexes past the last one.
  ASSERT_LT(newSlot, std::ssize(cards));
  ASSERT_TRUE(Content::CallMethod(cards[newSlot]->object(), "OnNewGameEmptySlot"));

  // One frame of the intro with the tutorial incomplete turns completeInIntro false for good. It
  // would also stay true if no intro came, hence sawIntro.
  bool sawIntro = false, completeInIntro = true;
  ASSERT_TRUE(game->RunUntil(
      [&] {
        if (game->state() == GameState::Intro) {
          sawIntro = true;
          completeInIntro = completeInIntro && IsTutorialComplete();
        }
        // The state alone could still be the first campaign's, so the current slot must be the new
        // one too.
        if (GlobalSaveData::loaded()->currentCampaign() == newSlot && game->state() == GameState::Playing &&
            game->managers()->director->playing)
          return true;
        game->PressOnTowardsPlay();
        return false;
      },
      240.f));
  ASSERT_NE(newSlot, firstSlot);
  EXPECT_TRUE(sawIntro) << "the new campaign opens with its intro";
  EXPECT_TRUE(completeInIntro) << "which leaves the tutorial complete";
  // Still day 1, so a second day reached in this campaign cannot be what completed the tutorial.
  EXPECT_EQ(game->managers()->director->TotalDaysInReign(), 1);
  EXPECT_TRUE(game->managers()->tutorial->isStartingTutorialComplete()) << "on the new campaign's first day";
  EXPECT_TRUE(IsTutorialComplete());
  ROAD_ENDS(road);
}

}  // namespace
