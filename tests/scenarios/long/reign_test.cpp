#include "playtest/playtest.h"
#include "saves/campaign_save_data.h"
#include "scenarios/road.h"
#include "support/scenario.h"

namespace {

/// A whole game of the first biome played by `player` for at most `days`, or until it ends as `until` says.
Report Play(const std::string& player, uint64_t seed, float days, const std::string& until = {}) {
  Playtest::Options options;
  options.game = Scenario::InTestHome({.seed = seed, .biome = 0});
  options.player = player;
  options.days = days;
  options.until = until;
  return Playtest(options).Run();
}

int CountOf(const Report& report, const std::string& type) {
  const auto found = report.counts.find(type);
  return found == report.counts.end() ? 0 : found->second;
}

class SteadyReign : public testing::TestWithParam<uint64_t> {};

// The steady player lights the fire, recruits vagrants, arms them with bows and hammers, has walls built and keeps
// the crown through five nights.
TEST_P(SteadyReign, HoldsTheFirstIslandForFiveDays) {
  Road road;
  const Report report = Play("steady", GetParam(), 5.f);
  ROAD_SKIPS_IF_BLOCKED(road);

  EXPECT_EQ(report.outcome, "running");
  EXPECT_EQ(report.reign, 0) << "the crown was lost";
  EXPECT_GE(report.day, 5);
  EXPECT_GT(CountOf(report, "Archer"), 0);
  EXPECT_GT(CountOf(report, "Worker"), 0);
  EXPECT_GT(CountOf(report, "Wall"), 0);
  ROAD_ENDS(road);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SteadyReign, testing::Values(1, 2, 3, 4, 5));

// The steady player has the wreck mended and the boat built, rings for a crew and sails with the crown to the second
// island.
TEST(SteadyVoyage, SailsFromTheFirstIsland) {
  Road road;
  const Report report = Play("steady", 9, 25.f, "sailed");
  ROAD_SKIPS_IF_BLOCKED(road);

  EXPECT_EQ(report.outcome, "sailed");
  EXPECT_EQ(report.reign, 0) << "the crown was lost";
  EXPECT_EQ(report.land, 1);
  EXPECT_LE(report.day, 25);
  ROAD_ENDS(road);
}

// Nobody defends the idle monarch: the crown is stolen, and the next reign begins on the same campaign.
TEST(IdleReign, LosesTheCrownAndTheNextReignBegins) {
  Road road;
  // A monarch that nobody defends does not outlive a week and a half.
  const Report report = Play("idle", 1, 10.f, "lost");
  ROAD_SKIPS_IF_BLOCKED(road);

  EXPECT_EQ(report.outcome, "lost");
  EXPECT_EQ(report.reign, 1);
  EXPECT_EQ(report.land, 0);
  const CampaignSaveData* campaign = CampaignSaveData::current();
  ASSERT_TRUE(campaign);
  ASSERT_EQ(campaign->previousReigns.size(), 1u) << "the lost reign is archived";
  EXPECT_FALSE(campaign->previousReigns[0].isCurrent);
  EXPECT_GT(campaign->previousReigns[0].daysSurvived, 0);
  ROAD_ENDS(road);
}

}  // namespace
