#include "saves/island_decay.h"

#include "platform/stats/stats.h"
#include "saves/persistent.h"
#include "scenarios/road.h"

namespace {

ObjectData Record(std::string name, DecayHint hint, int resistanceDays, float x) {
  ObjectData object;
  object.name = name;
  object.uniqueID = name + "-1";
  object.prefabPath = "Prefabs/Buildings and Interactive/" + name;
  object.decayHint = hint;
  object.decayResistanceDays = resistanceDays;
  object.localPosition.x = x;
  object.componentData2 = {{"PayableUpgrade", "PayableUpgradeData", "{}"}, {"CRPCStamp", "CRPCSaveData", "{}"}};
  return object;
}

/// A castle with three walls of ten days each, the outermost on the left, and nothing else that spends fodder.
std::vector<ObjectData> WalledIsland() {
  return {Record("Castle1", DecayHint::Castle, -1, 0.f), Record("Wall2", DecayHint::Wall, 10, -10.f),
          Record("Wall3", DecayHint::Wall, 10, 14.f), Record("Wall4", DecayHint::Wall, 10, -20.f)};
}

std::vector<std::string> Gone(std::vector<ObjectData>& objects) {
  std::vector<std::string> gone;
  for (ObjectData& object : objects) {
    if (IslandDecay::ApplyDecay(object)) gone.push_back(object.name);
  }
  return gone;
}

// Days away, less what the land bears, are spent on the walls from the outside in; a wall that took part of its days
// stands, without its records.
TEST(IslandDecay, TheDaysAwayFellTheOuterWallsFirstAndTheLandBearsSomeOfThem) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  std::vector<ObjectData> land2 = WalledIsland();
  std::string log;
  EXPECT_TRUE(IslandDecay::DistributeDecay(40.0, 75.5, 2, land2, {.log = &log, .incrementStats = true}));
  EXPECT_THAT(Gone(land2), testing::ElementsAre("Wall3", "Wall4")) << log;
  EXPECT_EQ(land2[1].daysOfDecay, 5.5);
  EXPECT_THAT(land2[1].componentData2, testing::SizeIs(1)) << "only its net id is kept";
  EXPECT_EQ(land2[0].daysOfDecay, 0.0) << "the castle spends nothing";
  EXPECT_EQ(game->managers()->stats->GetInt(Stat::decayDays), 26);

  std::vector<ObjectData> land0 = WalledIsland();
  EXPECT_FALSE(IslandDecay::DistributeDecay(40.0, 58.0, 0, land0));
  EXPECT_THAT(Gone(land0), testing::IsEmpty()) << "the first land bears twenty days";
  for (const ObjectData& object : land0) EXPECT_EQ(object.componentData2.size(), 2u) << object.name;
  ROAD_ENDS(road);
}

}  // namespace
