#include <optional>

#include "common/scene/managers.h"
#include "engine/render/material.h"
#include "monarch/player.h"
#include "platform/stats/stats.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "scenarios/days.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/damageable.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"

namespace {

ChallengeRank ReachedRank(int player) {
  return ChallengeRank(Managers::Inst()->stats->GetInt(player ? Stat::ChallengeRankP2 : Stat::ChallengeRankP1));
}

// Skull Island's crowns ask for days alone: the fifteenth brings silver and the thirtieth gold, each shown, kept as the
// best of that challenge and worn in its colour.
TEST(ChallengeCrowns, SkullIslandsSilverAndGoldComeWithTheDays) {
  Road road;
  std::optional<Scenario> game = Launch(road, {.challenge = 1});
  if (!game) ROAD_ENDS(road);
  game->monarch()->damageable->invulnerable = true;
  game->SetCoins(40);
  const Ref<ChallengeHolder> holder = ChallengeHolder::Inst();
  for (const auto& [day, rank] : {std::pair{15, ChallengeRank::Silver}, {30, ChallengeRank::Gold}}) {
    SCOPED_TRACE(Format("day {0}", day));
    ASSERT_TRUE(SkipToDay(*game, day - 1));
    EXPECT_LT(ReachedRank(0), rank) << "not the day before";
    ASSERT_TRUE(SkipToDay(*game, day));
    EXPECT_EQ(ReachedRank(0), rank);
    EXPECT_EQ(ChallengeRank(game->managers()->stats->GetInt(Stat::DisplayedChallengeRankP1)), rank) << "it was shown";
    EXPECT_EQ(CampaignSaveData::current()->challengeRank, rank);
    EXPECT_EQ(GlobalSaveData::loaded()->GetHighestRankForChallenge(1, false), rank);
    EXPECT_EQ(holder->crownMaterialP1->GetColor("_RecolorA"), holder->GetConfigForChallengeRank(rank).crownColor);
    EXPECT_EQ(game->state(), GameState::Playing);
    game->Run(1.f);
    game->Show(Format("challenge-skull-day-{0}", day));
  }
  ROAD_ENDS(road);
}

}  // namespace
