#include "engine/os/calendar.h"
#include "support/testing.h"
#include "world/challenge/random_challenge_generation.h"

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
  EXPECT_EQ(GetSeedFromOptionsString(text), 12345);

  // Every single character changed, at every place, breaks the check.
  const LogCapture refusals;
  for (size_t at = 0; at < text.size(); ++at) {
    std::string changed = text;
    changed[at] = changed[at] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(ConvertFromOptionsString(changed)) << changed;
  }
}

}  // namespace
