#include "saves/island_decay.h"

#include <ranges>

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

/// A record of the game's own template at `x`, with the decay group and days that the template gives.
ObjectData FromTemplate(const std::string& path, float x) {
  const Ref<Persistent> persistent = Content::Find<Object>(path).As<SceneObject>()->GetComponent<Persistent>();
  ObjectData object =
      Record(path.substr(path.rfind('/') + 1), persistent->decayHint, persistent->decayResistanceDays, x);
  object.uniqueID = Format("{0}-{1}", object.name, x);
  return object;
}

/// Where the survivors of an island stand.
std::vector<float> Standing(std::vector<ObjectData>& objects) {
  std::vector<float> standing;
  for (ObjectData& object : objects) {
    if (!IslandDecay::ApplyDecay(object)) standing.push_back(object.localPosition.x);
  }
  return standing;
}

// The squires go first, the rightmost before the others; then, wall by wall, the hunters leave from the last of them,
// half of those left at the first wall, fewer at each after.
TEST(IslandDecay, SquiresGoFirstAndHuntersLeaveAsTheWallsFall) {
  std::vector<ObjectData> island{Record("Castle1", DecayHint::Castle, -1, 0.f)};
  for (const float x : {-30.f, 30.f}) island.push_back(FromTemplate("Prefabs/Characters/Squire", x));
  const int squireDays = island.back().decayResistanceDays;
  ASSERT_GT(squireDays, 0);

  std::vector<ObjectData> squiresOnly = island;
  // Land 2 bears ten days; one more than a squire bears reaches the second.
  EXPECT_TRUE(IslandDecay::DistributeDecay(0.0, 10.0 + squireDays + 1.0, 2, squiresOnly));
  EXPECT_THAT(Standing(squiresOnly), testing::ElementsAre(0.f, -30.f)) << "the one on the right is gone";
  EXPECT_EQ(squiresOnly[1].daysOfDecay, 1.0) << "the other has borne a day";

  for (const float x : {-10.f, 14.f, -20.f})
    island.push_back(FromTemplate("Prefabs/Buildings and Interactive/Wall2", x));
  for (int x = 1; x <= 10; ++x) island.push_back(FromTemplate("Prefabs/Characters/Archer", float(x)));
  EXPECT_TRUE(IslandDecay::DistributeDecay(0.0, 500.0, 2, island));
  // Counted from the right, the hunters at x 1 to 5 leave with the first wall and the one at 7 with the second; the one
  // at 6 is passed over, and the third wall takes none.
  EXPECT_THAT(Standing(island), testing::ElementsAre(0.f, 6.f, 8.f, 9.f, 10.f));
}

// Citizens bear none of the days away: with walls they leave in step with them, as many per wall as there are citizens
// for each wall, and on an island without walls all of them leave. Pikemen stay.
TEST(IslandDecay, CitizensLeaveWithTheWallsAndPikemenStay) {
  std::vector<ObjectData> island{Record("Castle1", DecayHint::Castle, -1, 0.f),
                                 FromTemplate("Prefabs/Characters/Pikeman", 3.f)};
  int x = 4;
  for (const char* trade : {"Peasant", "Worker", "Farmer", "Peasant"})
    island.push_back(FromTemplate(Format("Prefabs/Characters/{0}", trade), float(x++)));
  for (const ObjectData& object : island | std::views::drop(2)) ASSERT_EQ(object.decayHint, DecayHint::Citizen);
  const auto citizensLeft = [](std::vector<ObjectData>& objects) {
    const std::vector<float> standing = Standing(objects);
    return std::ranges::count_if(standing, [](float at) { return at >= 4.f; });
  };

  std::vector<ObjectData> unwalled = island;
  EXPECT_TRUE(IslandDecay::DistributeDecay(0.0, 12.0, 2, unwalled));
  EXPECT_EQ(citizensLeft(unwalled), 0);
  EXPECT_THAT(Standing(unwalled), testing::Contains(3.f)) << "the pikeman stays";

  for (const float at : {-10.f, -20.f}) island.push_back(FromTemplate("Prefabs/Buildings and Interactive/Wall2", at));
  const int wallDays = island.back().decayResistanceDays;
  // Enough for one wall and half of the next: each wall visited takes two of the four citizens.
  EXPECT_TRUE(IslandDecay::DistributeDecay(0.0, 10.0 + 1.5 * wallDays, 2, island));
  EXPECT_EQ(citizensLeft(island), 2);
  EXPECT_EQ(island[1].daysOfDecay, 0.0) << "the pikeman bears nothing";
  for (const ObjectData& citizen : island | std::views::drop(2) | std::views::take(4))
    EXPECT_TRUE(citizen.daysOfDecay == 0.0 || citizen.daysOfDecay == 1.0);
}

}  // namespace
