#include "engine/os/calendar.h"
#include "realm/clock/land_data.h"
#include "support/testing.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/random_challenge_generation.h"
#include "world/level/level_config.h"

namespace {

using namespace RandomChallengeGeneration;

TEST(ChallengeOptions, TheDailySeedIsTheDayInUtc) {
  Calendar::SetClock(
      [] { return Calendar::FromUtc({.year = 2026, .month = 12, .day = 18, .hour = 23, .minute = 59}); });
  EXPECT_EQ(GetDailySeed(), 20805);
  Calendar::SetClock({});
}

TEST(ChallengeOptions, AnOptionsStringCarriesBiomeIslandSeasonAndSeedAndRefusesAnyChange) {
  const RandomChallengeOptions options{.biome = 0, .levelConfigIndex = 1, .seasonConfigIndex = 0, .seed = 12345};
  const std::string text = convertToOptionsString(options);
  EXPECT_EQ(text, "AgABADkwAAAKWRNF");

  const std::optional<RandomChallengeOptions> back = ConvertFromOptionsString(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->version, randomChallengeOptionsVersion);
  EXPECT_EQ(back->levelConfigIndex, 1);
  EXPECT_EQ(back->seed, 12345);
  EXPECT_EQ(back->crc, 0x4513590Au);
  EXPECT_EQ(GetSeedFromOptionsString(text), 12345);

  // Every single character changed, at every place, breaks the check.
  const LogCapture refusals;
  for (size_t at = 0; at < text.size(); ++at) {
    std::string changed = text;
    changed[at] = changed[at] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(ConvertFromOptionsString(changed)) << changed;
  }
}

// A text rebuilds the challenge it names from the base's lists: its biome, seed, island and calendar. A text that names
// an island or a calendar beyond those lists, as a changed save or a host of other lists could, rebuilds nothing.
TEST(ChallengeOptions, RebuildTheirChallengeOnlyFromWhatTheBaseLists) {
  const Ref<ChallengeData> base = Content::Load<ChallengeData>("Challenges/DailyChallenge");
  const std::string text =
      convertToOptionsString({.biome = 3, .levelConfigIndex = 0, .seasonConfigIndex = 1, .seed = 777});
  const Ref<ChallengeData> rebuilt = GenerateFromOptionsString(base, text);
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(rebuilt->forceSelectBiomeIndex, 3);
  EXPECT_EQ(rebuilt->challengeSeed, 777);
  EXPECT_EQ(rebuilt->customChallengeDataOptionsString, text);
  ASSERT_EQ(rebuilt->levelConfigs.size(), 1u);
  EXPECT_EQ(rebuilt->levelConfigs[0]->landCycleData, Content::Load<LandData>("Data/Calendars/Land2"));

  for (const RandomChallengeOptions beyond :
       {RandomChallengeOptions{.biome = 3, .levelConfigIndex = 1},
        RandomChallengeOptions{.biome = 3, .seasonConfigIndex = 2}, RandomChallengeOptions{.biome = 9}}) {
    const LogCapture log;
    EXPECT_FALSE(GenerateFromOptionsString(base, convertToOptionsString(beyond)));
    EXPECT_TRUE(log.Contains("has no island"));
  }
}

}  // namespace
