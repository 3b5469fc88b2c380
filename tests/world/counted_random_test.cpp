/*
 * Pins CountedRandom to recorded numbers. For each seed a table gives the first three raw samples
 * and then four draws from a range, and the generator must repeat them in that order, since each
 * draw moves it on to the next. A separate generator with a seed of its own does the same for
 * floats, compared exactly.
 */
#include <limits>

#include "support/testing.h"
#include "world/counted_random.h"

namespace {

constexpr int Smallest = std::numeric_limits<int>::min();
constexpr int Largest = std::numeric_limits<int>::max();

// The first draws of a few seeds: every player's island hangs on this sequence never changing.
TEST(CountedRandom, EachSeedGivesItsOwnFixedSequenceAndCountsEveryDraw) {
  struct Case {
    int seed;
    std::array<int, 3> samples;
    std::array<int, 4> belowNine;
  };
  for (const Case& expected : {
           Case{0, {1559595546, 1755192844, 1649316166}, {5, 1, 5, 8}},
           Case{1, {534011718, 237820880, 1002897798}, {6, 5, 3, 3}},
           Case{-1, {534011718, 237820880, 1002897798}, {6, 5, 3, 3}},
           Case{12345, {143337951, 150666398, 1663795458}, {4, 7, 7, 1}},
           Case{Smallest, {1559595546, 1755192844, 1649316172}, {5, 1, 5, 8}},
           Case{Largest, {1559595546, 1755192844, 1649316172}, {5, 1, 5, 8}},
       }) {
    CountedRandom random(expected.seed);
    for (const int sample : expected.samples) EXPECT_EQ(random.Next(), sample) << "seed " << expected.seed;
    for (const int draw : expected.belowNine) EXPECT_EQ(random.Next(0, 9), draw) << "seed " << expected.seed;
    EXPECT_EQ(random.count(), 7);
    // The upper bound is left out, so 0 is the one possible result here. Three samples and four
    // draws made 7, and this one makes 8.
    EXPECT_EQ(random.Next(0, 1), 0);
    EXPECT_EQ(random.count(), 8) << "a draw with one outcome still counts";
    EXPECT_EQ(random.ToString(), Format("Seed: {0} Rand count 8", expected.seed));
  }

  CountedRandom random(42);
  for (const float expected : {0.16810646653175354f, -0.35909271240234375f, -0.3744817078113556f})
    EXPECT_EQ(random.RandomFloat(-0.5f, 0.5f), expected);
}

}  // namespace
