#include "support/testing.h"
#include "world/level/level_block.h"
#include "world/level/level_config.h"
#include "world/level/level_layout.h"

namespace {

/// The first island of a biome as generation lays it out from the block scene, by the blocks' names from west to east.
std::vector<std::string> LayOut(const std::string& island, int seed, int* width = nullptr) {
  const Ref<LevelConfig> config = Content::Load<LevelConfig>(island);
  std::vector<Ref<LevelBlock>> candidates = Scenes::FindComponents<LevelBlock>(true);
  const LevelLayout layout(candidates, config, seed);
  if (width) *width = layout.TotalWidth();
  std::vector<std::string> names;
  for (const Ref<LevelBlock>& block : layout.GetBlocks()) names.push_back(block->name());
  return names;
}

std::ptrdiff_t IndexOf(const std::vector<std::string>& names, std::string_view name) {
  return std::ranges::find(names, name) - names.begin();
}

TEST(FirstIslandLayout, TheCampLiesInTheMiddleWithTheWreckInTheWestAndTheGateInTheEast) {
  {
    // What the blocks place is the other templates' business, and Content.EverythingLoads judges it.
    const LogCapture placed(LogCapture::ExpectFaults);
    Scenes::Load("blocks");
    RunFrames();
  }
  for (const char* island : {"Biomes/Islands/OakAndBirch1", "Biomes/Islands/Bamboo1", "Biomes/Islands/Ashfields1",
                             "Biomes/Islands/Frostreach1"}) {
    for (const int seed : {1, 2, 3, 40, 500}) {
      SCOPED_TRACE(Format("{0}, seed {1}", island, seed));
      int width = 0;
      const std::vector<std::string> names = LayOut(island, seed, &width);
      ASSERT_FALSE(names.empty());
      EXPECT_GE(width, Content::Load<LevelConfig>(island)->minLevelWidth);
      EXPECT_EQ(names.front(), "Wreck");
      EXPECT_EQ(names.back(), "Cave");

      const std::ptrdiff_t camp = IndexOf(names, "Camp");
      ASSERT_LT(camp, std::ssize(names));
      EXPECT_EQ(std::ranges::count(names, "Camp"), 1);
      // The new monarch rides from the landing straight into the camp.
      EXPECT_EQ(IndexOf(names, "Landing"), camp - 1);
      const auto west = std::vector(names.begin(), names.begin() + camp);
      const auto east = std::vector(names.begin() + camp + 1, names.end());
      for (const auto& side : {west, east}) EXPECT_EQ(std::ranges::count(side, "Camp of Vagrants"), 1);
      // No gate stands between the camp and the shore, or the monarch could not reach the boat.
      EXPECT_EQ(std::ranges::count(west, "Portal"), 0);
      EXPECT_EQ(std::ranges::count(east, "Portal"), 1);
      // Past the gate the greed's dock waits on its cove, and the cliff with the cave beyond it.
      const std::ptrdiff_t gate = IndexOf(east, "Portal");
      EXPECT_EQ(std::vector(east.begin() + gate, east.end()),
                (std::vector<std::string>{"Portal", "Cove", "Cliff", "Cave"}));
    }
  }
}

}  // namespace

namespace {

TEST(FirstIslandLayout, ACliffWithItsCaveEndsTheEastOfEveryIsland) {
  {
    const LogCapture placed(LogCapture::ExpectFaults);
    Scenes::Load("blocks");
    RunFrames();
  }
  for (const char* biome : {"OakAndBirch", "Bamboo", "Ashfields", "Frostreach"}) {
    for (int land = 1; land <= 5; ++land) {
      for (const int seed : {1, 2, 3, 40, 500}) {
        const std::string island = Format("Biomes/Islands/{0}{1}", biome, land);
        SCOPED_TRACE(Format("{0}, seed {1}", island, seed));
        int width = 0;
        const std::vector<std::string> names = LayOut(island, seed, &width);
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(LayOut(island, seed), names) << "one seed lays out one island";
        EXPECT_GE(width, Content::Load<LevelConfig>(island)->minLevelWidth);
        EXPECT_EQ(names.front(), "Wreck");
        // The bomb shop's stretch lies right before the cliff, and the cave ends the island in place of the shore.
        EXPECT_EQ(names.back(), "Cave");
        EXPECT_EQ(names[names.size() - 2], "Cliff") << testing::PrintToString(names);
        EXPECT_EQ(std::ranges::count(names, "Strand"), 0);
        // Only the first two islands keep the greed's dock, on the cove before their cliff.
        EXPECT_EQ(std::ranges::count(names, "Cove"), land < 3 ? 1 : 0);
        if (land < 3) EXPECT_EQ(names[names.size() - 3], "Cove") << testing::PrintToString(names);
        EXPECT_EQ(std::ranges::count(names, "Portal"), 1) << "the realm still has its gate in the east";
      }
    }
  }
}

}  // namespace

namespace {

// Skull Island has no shore to land on or leave from: a cliff with its cave ends it on each side.
TEST(FirstIslandLayout, SkullIslandEndsInACliffAndItsCaveOnEachSide) {
  {
    const LogCapture placed(LogCapture::ExpectFaults);
    Scenes::Load("blocks");
    RunFrames();
  }
  for (const int seed : {1, 2, 3, 40, 500}) {
    SCOPED_TRACE(Format("seed {0}", seed));
    const std::vector<std::string> names = LayOut("Challenges/SkullIslandLand", seed);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "West Cave");
    EXPECT_EQ(names[1], "West Cliff") << testing::PrintToString(names);
    EXPECT_EQ(names[names.size() - 2], "Cliff") << testing::PrintToString(names);
    EXPECT_EQ(names.back(), "Cave");
    for (const char* shore : {"Wreck", "Strand"}) EXPECT_EQ(std::ranges::count(names, shore), 0) << shore;
  }
}

}  // namespace
