// The campaign record's own choices.

#include "common/color/color_functions.h"
#include "common/units/random_x.h"
#include "engine/content/json.h"
#include "engine/core/random.h"
#include "monarch/player.h"
#include "saves/campaign_save_data.h"
#include "support/testing.h"

namespace {

// A new campaign's reign holds the status lists that a setter has copied into it, those of the steeds and the rulers;
// its others stay empty, and the file writes them so, while the campaign's own lists are whole.
TEST(CampaignRecord, ANewReignHoldsTheStatusesThatItsSettersCopied) {
  const CampaignSaveData campaign;
  const PreviousReignInfo& reign = campaign.currentReign;
  EXPECT_TRUE(reign.isCurrent);
  EXPECT_THAT(reign.deityStatuses, testing::IsEmpty());
  EXPECT_THAT(reign.hermitStatuses, testing::IsEmpty());
  EXPECT_THAT(reign.itemOfPowerStatuses, testing::IsEmpty());
  ASSERT_EQ(reign.steedStatuses.size(), 29u);
  EXPECT_EQ(reign.steedStatuses[static_cast<int>(SteedType::P1Default)].position, SteedPosition::Ridden);
  ASSERT_EQ(reign.rulerStatuses.size(), 10u);
  EXPECT_EQ(reign.rulerStatuses[static_cast<int>(RulerModel::King)].lockState, LockState::Unlocked);
  EXPECT_EQ(campaign.deityStatuses.size(), 5u);
  EXPECT_EQ(campaign.hermitStatuses.size(), 5u);
  EXPECT_EQ(campaign.itemOfPowerStatuses.size(), 5u);
  EXPECT_EQ(campaign.StatueExpirationDay.size(), 5u);
  const std::string json = Json::Write(campaign);
  EXPECT_NE(json.find(R"("deityStatuses":[],"hermitStatuses":[],"steedStatuses":[{)"), std::string::npos) << json;
}

// The second monarch is drawn again until it looks unlike the first. With no other look to be had (one ruler unlocked,
// or only the hooded one under both of its names) it takes the first one's: drawing on would never end, and the new
// campaign would never be made.
TEST(CampaignRecord, TheSecondMonarchLooksUnlikeTheFirstWheneverItCan) {
  const struct {
    std::vector<RulerModel> unlocked;
    bool alike;
  } cases[] = {
      {{RulerModel::Queen}, true},
      {{RulerModel::None, RulerModel::Hooded}, true},
      {{RulerModel::King, RulerModel::Queen}, false},
      {{RulerModel::None, RulerModel::Hooded, RulerModel::Prince}, false},
  };
  for (const auto& [unlocked, alike] : cases) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      Random::Seed(seed);
      CampaignSaveData campaign;
      for (int model = 0; model < static_cast<int>(RulerModel::Total); ++model) {
        campaign.SetRulerLockState(static_cast<RulerModel>(model), LockState::Restricted, false);
      }
      for (const RulerModel model : unlocked) campaign.SetRulerLockState(model, LockState::Unlocked, false);
      campaign.RandomizePlayerOneAppearance();
      campaign.RandomizePlayerTwoAppearance();
      const RulerModel one = campaign.player1Appearance.model, two = campaign.player2Appearance.model;
      EXPECT_EQ(one == two, alike) << unlocked.size() << " unlocked, seed " << seed;
      for (const RulerModel model : {one, two}) {
        EXPECT_NE(model, RulerModel::None);
        EXPECT_TRUE(model == RulerModel::Hooded || std::ranges::count(unlocked, model) == 1) << int(model);
      }
    }
  }
}

// Each draw is made from every unlocked look, and made again for as long as it comes up as the first monarch's; his
// skin is drawn after it. So a seed gives the same second monarch, and the same draws after him, on every machine.
TEST(CampaignRecord, TheSecondMonarchIsDrawnFromEveryUnlockedLookUntilOneUnlikeTheFirst) {
  const std::vector looks{RulerModel::King, RulerModel::Queen, RulerModel::Prince, RulerModel::Princess};
  int drawnAgain = 0;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    Random::Seed(seed);
    CampaignSaveData campaign;
    for (int model = 0; model < static_cast<int>(RulerModel::Total); ++model) {
      campaign.SetRulerLockState(static_cast<RulerModel>(model), LockState::Restricted, false);
    }
    for (const RulerModel model : looks) campaign.SetRulerLockState(model, LockState::Unlocked, false);
    campaign.RandomizePlayerOneAppearance();
    const RulerModel first = campaign.player1Appearance.model;
    const Random::State before = Random::state();
    campaign.RandomizePlayerTwoAppearance();

    Random::setState(before);
    RulerModel drawn = RandomX::RandomElement(looks);
    for (; drawn == first; drawn = RandomX::RandomElement(looks)) ++drawnAgain;
    EXPECT_EQ(campaign.player2Appearance.model, drawn) << "seed " << seed;
    EXPECT_TRUE(campaign.player2Appearance.skinColor == ColorFunctions::RandomSkinColor()) << "seed " << seed;
  }
  EXPECT_GT(drawnAgain, 0) << "no seed drew the first one's look for the second";
}

}  // namespace
