// The campaign record's own choices.

#include "monarch/player.h"
#include "saves/campaign_save_data.h"
#include "support/testing.h"

namespace {

// With a single ruler unlocked the second monarch takes the first one's look: drawing again until the two differ would
// never end, and the new campaign would never be made.
TEST(CampaignRecord, WithOneRulerUnlockedBothMonarchsTakeIt) {
  CampaignSaveData campaign;
  for (int model = 1; model < static_cast<int>(RulerModel::Total); ++model) {
    campaign.SetRulerLockState(static_cast<RulerModel>(model), LockState::Restricted, false);
  }
  campaign.SetRulerLockState(RulerModel::Queen, LockState::Unlocked, false);
  campaign.RandomizePlayerOneAppearance();
  campaign.RandomizePlayerTwoAppearance();
  EXPECT_EQ(campaign.player1Appearance.model, RulerModel::Queen);
  EXPECT_EQ(campaign.player2Appearance.model, RulerModel::Queen);
}

}  // namespace
