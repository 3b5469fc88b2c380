#include <optional>

#include "common/scene/managers.h"
#include "economy/wilds/payable_bush.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "flow/game.h"
#include "net/network_postbox.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/island_survey.h"
#include "scenarios/road.h"
#include "support/relaunch.h"
#include "support/scenario.h"
#include "units/droppables/chest.h"
#include "wildlife/boar_spawn_group.h"
#include "world/biome/biome_data.h"
#include "world/counted_random.h"
#include "world/level/level.h"
#include "world/level/level_config.h"
#include "world/level/scattered_object.h"
#include "world/level/scatterer.h"
#include "world/nature/forest.h"
#include "world/nature/forest_item.h"
#include "world/nature/grass.h"
#include "world/nature/river.h"
#include "world/world.h"

namespace {

TEST(WorldInPlay, TheIslandIsAtLeastItsWidthWithGroundAtItsHeightAndBoundsEightWithinIt) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<SceneObject> ground = game->managers()->level()->ground;
  const Ref<BoxCollider> box = ground->GetComponent<BoxCollider>();
  const float width = box->size().x;
  EXPECT_GE(width, float(game->managers()->game->currentLevelConfig->minLevelWidth));
  EXPECT_EQ(box->size().y, 0.875f);
  EXPECT_EQ(box->bounds().yMax(), 0.875f) << "the ground is 0.875 high";
  const World& world = *game->managers()->world;
  EXPECT_FLOAT_EQ(world.GetWorldBounds(Side::Left), ground->x() - width / 2.f + 8.f);
  EXPECT_FLOAT_EQ(world.GetWorldBounds(Side::Right), ground->x() + width / 2.f - 8.f);
  ROAD_ENDS(road);
}

// A request without a configuration is refused before anything is cleared, and a generation that cannot finish ends
// as failed; either way nobody is left waiting for the island.
TEST(WorldInPlay, AnIslandThatCannotBeBuiltEndsItsGenerationAndLeavesNobodyWaiting) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Level> level = game->managers()->level();
  const Ref<Game> run = game->managers()->game;
  const size_t standing = level->GetLayer(ContentLayers::GameLayer)->children().size();

  const Ref<LevelConfig> config = std::exchange(run->currentLevelConfig, nullptr);
  try {
    level->GenerateCurrentConfig(-1);
    ADD_FAILURE() << "generated without a configuration";
  } catch (const std::exception& refusal) {
    EXPECT_THAT(refusal.what(), testing::HasSubstr("Current level config is null"));
  }
  run->currentLevelConfig = config;
  EXPECT_FALSE(Level::isGenerating);
  EXPECT_EQ(level->GetLayer(ContentLayers::GameLayer)->children().size(), standing) << "nothing was cleared";

  BiomeData& biome = *BiomeData::Current();
  const std::string blocks = std::exchange(biome.blockName, "Scenes/NoSuchBlocks");
  level->GenerateCurrentConfig(-1);
  EXPECT_TRUE(RunUntil([] { return !Level::isGenerating; }, 5.f));
  EXPECT_TRUE(Level::hasFailed);
  biome.blockName = blocks;
  ROAD_ENDS(road);
}

/// The first wall's scatter record, set for a walk in steps of 1 from the left end of a clear stretch 20 wide that
/// begins 30 beyond the campfire; the record is put back as it was when this goes.
struct WallWalk {
  WallWalk(Scenario& game, float irregularity)
      : wall(Content::Load<SceneObject>("Prefabs/Buildings and Interactive/Wall0")->GetComponent<ScatteredObject>()),
        record(const_cast<ScatteredObjectData&>(wall->record())),
        authored(record),
        region{game.managers()->dominion->CampfireWorldPosition() + 30.f, 0.f, 20.f, 6.f} {
    record.spacing = 1.f;
    record.irregularity = irregularity;
    record.distFromRegionEdge = 0.f;
    record.continuous = true;
    record.avoidOverlapWith.clear();
  }
  ~WallWalk() { static_cast<ScatterSettings&>(record) = authored; }

  const Ref<ScatteredObject> wall;
  ScatteredObjectData& record;
  const ScatterSettings authored;
  const Rect region;
};

// A wall-snapped walk whose step is shorter than the wall grid still moves on (a copy snapped back onto the walk's
// point does not hold it there), and a walk without a step is refused as an error of its region.
TEST(WorldInPlay, AWallSnappedWalkShorterThanTheGridEndsAndAWalkWithoutAStepIsRefused) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  WallWalk walk(*game, 0.f);

  CountedRandom random(1);
  Scatterer scatterer(game->managers()->level(), random);
  const std::array templates{walk.wall};
  const int placed = scatterer.ScatterObjects(templates, walk.region, false);  // returns at all
  EXPECT_GT(placed, 0);
  EXPECT_LT(placed, 100);

  walk.record.spacing = 0.f;
  EXPECT_THROW(scatterer.ScatterObjects(templates, walk.region, false), std::exception);
  ROAD_ENDS(road);
}

// A walk goes on from each copy that it places, even one that strays behind the point where the walk stood: the
// copies stand where a walk by those rules, on a generator of the same seed, puts them.
TEST(WorldInPlay, AWalkGoesOnFromEachCopyEvenOneThatStraysBehindIt) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  WallWalk walk(*game, 3.f);
  walk.record.wallSnap = false;
  const Rect& region = walk.region;

  CountedRandom model(5);
  const float halfWidth = walk.wall->GetHalfWidth(), limit = region.width / 2.f - halfWidth;
  std::vector<float> meant;
  for (float start = region.xMin(); region.xMax() > start;) {
    const float point = start + 1.f;
    model.Next(1);
    const float x = point + Mathf::Clamp(model.RandomFloat(-3.f, 3.f), -limit, limit);
    const bool fits = x - halfWidth >= region.xMin() && x + halfWidth <= region.xMax();
    if (fits) meant.push_back(x);
    start = fits ? x : point;
  }

  const Ref<SceneObject> layer = game->managers()->level()->GetLayer(walk.record.layer);
  const std::vector<Ref<SceneObject>> standing = layer->children();
  CountedRandom random(5);
  Scatterer scatterer(game->managers()->level(), random);
  const std::array templates{walk.wall};
  EXPECT_EQ(scatterer.ScatterObjects(templates, region, false), int(meant.size()));
  std::vector<float> placed;
  for (const Ref<SceneObject>& child : layer->children()) {
    if (child->GetComponent<ScatteredObject>() && std::ranges::find(standing, child) == standing.end())
      placed.push_back(child->localPosition().x);
  }
  ASSERT_EQ(placed.size(), meant.size());
  for (size_t index = 0; index < meant.size(); ++index) EXPECT_NEAR(placed[index], meant[index], 1.f / 32.f) << index;
  ROAD_ENDS(road);
}

// One seed lays out the same island twice, and a reload rebuilds it from the save without laying it out again.
TEST(WorldInPlay, OneSeedMakesTheSameIslandTwiceAndAReloadRebuildsItWithoutGeneratingAgain) {
  const auto launch = [](const std::string& home) {
    GameDriver::Options options = Scenario::InTestHome({.seed = 9});
    options.home = TestFolder() + "/" + home;
    return options;
  };
  const std::string first =
      InAnotherLaunch([](GameDriver& game) { return SaveAndWait(game) ? Landscape() : ""; }, launch("first"));
  const std::string again = InAnotherLaunch([](GameDriver&) { return Landscape(); }, launch("again"));
  ASSERT_THAT(first, testing::HasSubstr("tile at"));
  ASSERT_THAT(first, testing::HasSubstr("Tree"));
  EXPECT_EQ(again, first) << "the same seed, biome and configuration";
  const std::string other =
      InAnotherLaunch([](GameDriver&) { return Landscape(); }, Scenario::InTestHome({.seed = 10}));
  EXPECT_NE(other, first) << "another seed";

  LogCapture log(LogCapture::ExpectFaults);
  GameDriver reloaded(launch("first"));
  ASSERT_TRUE(reloaded.RunUntilPlaying());
  EXPECT_EQ(Landscape(), first) << "after a reload";
  EXPECT_FALSE(log.Contains("Generating with seed")) << "it was not laid out again";
  EXPECT_TRUE(log.Contains("IslandSaveData Load, Success"));
  for (const Log::Entry& entry : log.entries) EXPECT_NE(entry.level, Log::Level::Fault) << entry.message;
}

/// Sets the calendar deep into the season that it has next after today.
void TurnTo(Season season, Scenario& game) {
  Director& director = *game.managers()->director;
  int day = director.TotalDaysInReign();
  while (day < 400 && director.GetSeasonFromDay(day) != season) ++day;
  ASSERT_LT(day, 400) << "the calendar has that season";
  const int deep = day + int(game.managers()->game->currentLevelConfig->seasonChangeDays) + 1;
  director.SetTotalDaysInReign(deep);
  director.SetCurrentSeason(season);
}

// The stream under the bridge of a later island freezes within ten seconds of winter, and runs again after it.
TEST(WorldInPlay, TheStreamUnderTheBridgeFreezesInWinterAndThawsAfter) {
  Content::Define("Biomes/Islands/OakAndBirch1", "{extends: Biomes/Islands/OakAndBirch2}");
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const std::vector<Ref<River>> rivers = Scenes::FindComponents<River>();
  ASSERT_EQ(rivers.size(), 1u) << "one bridge";
  const River& river = *rivers.front();
  const auto frozen = [&] {
    const bool iced = river.river->GetCurrentStateInfo().IsName("Iced");
    EXPECT_EQ(iced, !river.particles->object()->activeSelf()) << "the spray goes with the flow";
    return iced;
  };
  game->Teleport(river.x() - 3.f);
  game->Run(2.f);
  EXPECT_FALSE(frozen());
  game->Show("stream-running");

  TurnTo(Season::Winter, *game);
  World& world = *game->managers()->world;
  ASSERT_TRUE(game->RunUntil([&] { return world.IsWinter(); }, 5.f));
  const float winter = Time::time();
  ASSERT_TRUE(game->RunUntil(frozen, 11.f)) << "within ten seconds";
  EXPECT_GT(Time::time() - winter, 0.f);
  game->Run(1.f);
  game->Show("stream-frozen");

  TurnTo(Season::Spring, *game);
  ASSERT_TRUE(game->RunUntil([&] { return !world.IsWinter(); }, 5.f));
  EXPECT_TRUE(game->RunUntil([&] { return !frozen(); }, 11.f)) << "and thaws";
  ROAD_ENDS(road);
}

// The island's gems are shared out over its gem chests, the odd ones to the first in the scene.
TEST(WorldInPlay, SevenGemsInThreeChestsAreThreeTwoAndTwo) {
  Content::Define("Biomes/Islands/OakAndBirch1",
                  "{extends: Biomes/Islands/OakAndBirch2, gemCount: 7, groupCounts: {GemChest: [3, 3]}}");
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  std::vector<int> gems;
  for (const Ref<Chest>& chest : game->managers()->level()->GetComponentsInChildren<Chest>()) {
    if (chest->isGems) gems.push_back(chest->coins);
  }
  EXPECT_THAT(gems, testing::ElementsAre(3, 2, 2));
  ROAD_ENDS(road);
}

TEST(WorldInPlay, TheWindTurnsAtMostAtOneTwentiethASecond) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const World& world = *game->managers()->world;
  float last = world.Wind(), least = last, most = last;
  // It wanders between targets drawn from the one random stream, so how soon it has turned that far depends on the
  // draws before; it is watched until it has, for at most ten minutes.
  for (const float start = Time::time(); Time::time() < start + 600.f && most - least <= 0.5f; game->Frame()) {
    const float now = world.Wind();
    EXPECT_LE(std::abs(now - last), 0.05f * Time::deltaTime() + 1e-6f) << "at " << Time::time();
    least = std::min(least, now);
    most = std::max(most, now);
    last = now;
  }
  EXPECT_GT(most - least, 0.5f) << "and does turn within ten minutes";
  ROAD_ENDS(road);
}

TEST(WorldInPlay, FellingTheOutermostTreeShrinksTheForestAndAShrubByTheNewEdgeFadesFiveToFifteenSecondsLater) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  // Of the forests that hold both trees and shrubs, the one farthest out, felled from its outer end (the end away
  // from the camp).
  std::vector<Ref<Forest>> forests = Scenes::FindComponents<Forest>();
  const float camp = game->managers()->dominion->campfirePosition;
  const auto outwards = [&](const Ref<Forest>& forest) { return forest->GetRegion().center().x >= camp ? 1.f : -1.f; };
  const auto farOut = [&](const Ref<Forest>& forest) {
    const Rect region = forest->GetRegion();
    return outwards(forest) > 0.f ? region.xMax() - camp : camp - region.xMin();
  };
  std::ranges::sort(forests, std::greater{}, farOut);
  for (const Ref<Forest>& forest : forests) {
    const float out = outwards(forest);
    std::vector<Ref<ForestItem>> trees, shrubs;
    for (const Ref<ForestItem>& item : Scenes::FindComponents<ForestItem>())
      if (item->forest() == forest) (item->controlsForestSize ? trees : shrubs).push_back(item);
    if (trees.size() < 2 || shrubs.empty()) continue;
    const Ref<ForestItem> outermost =
        std::ranges::max(trees, {}, [&](Ref<ForestItem> tree) { return tree->x() * out; });
    const auto reach = [&](const Ref<ForestItem>& item) {
      return out > 0.f ? item->rect().xMax() : -item->rect().xMin();
    };
    // Undergrowth that reaches further out than the last tree is cleared first, so that the tree is the edge.
    std::erase_if(shrubs, [&](const Ref<ForestItem>& shrub) {
      if (reach(shrub) < reach(outermost)) return false;
      Destroy(shrub->object());
      return true;
    });
    if (shrubs.empty()) continue;
    game->Frame();
    const Rect before = forest->GetRegion();

    Destroy(outermost->object());
    game->Frame();
    game->Frame();
    ASSERT_TRUE(forest);
    const Rect after = forest->GetRegion();
    if (out > 0.f) {
      EXPECT_LT(after.xMax(), before.xMax()) << "the forest shrinks";
      EXPECT_EQ(after.xMin(), before.xMin());
    } else {
      EXPECT_GT(after.xMin(), before.xMin()) << "the forest shrinks";
      EXPECT_EQ(after.xMax(), before.xMax());
    }

    std::vector<Ref<ForestItem>> edge;
    for (const Ref<ForestItem>& shrub : shrubs)
      if (shrub->DistanceFromForestEdge() < 1.f) edge.push_back(shrub);
    if (edge.empty()) continue;
    const float felled = Time::time();
    ASSERT_TRUE(game->RunUntil([&] { return std::ranges::all_of(edge, [](Ref<ForestItem> s) { return !s; }); }, 20.f));
    EXPECT_GE(Time::time() - felled, 5.f) << "not at once";
    EXPECT_LE(Time::time() - felled, 15.f + 2.f) << "but within 15 s and its fading";
    ROAD_ENDS(road);
  }
  FAIL() << "no forest with a shrub by its outer edge";
}

TEST(WorldInPlay, InWinterTheGrassRecedesBerryBushesAndBoarsComeBeyondTheBordersAndTheBushesGoOneAtATimeAfter) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  Director& director = *game->managers()->director;
  World& world = *game->managers()->world;
  const Dominion& realm = *game->managers()->dominion;
  int day = 1;
  while (day < 400 && director.GetSeasonFromDay(day) != Season::Winter) ++day;
  ASSERT_LT(day, 400) << "the calendar has a winter";
  // Well into it, when it has fully set in.
  const int deep = day + int(game->managers()->game->currentLevelConfig->seasonChangeDays) + 1;
  ASSERT_EQ(director.GetSeasonFromDay(deep), Season::Winter);
  director.SetTotalDaysInReign(deep);
  director.SetCurrentSeason(Season::Winter);
  const auto grassHeight = [] {
    int total = 0;
    for (const Ref<Grass>& patch : Scenes::FindComponents<Grass>()) total += patch->stage();
    return total;
  };
  const int summerGrass = grassHeight();
  ASSERT_TRUE(game->RunUntil([&] { return world.IsWinter(); }, 5.f));

  std::vector<float> sprouted;
  std::optional<float> boarsFromEdge;  // when the boars' bush has just joined its forest
  for (const float start = Time::time(); Time::time() < start + 45.f; game->Frame()) {
    if (world.berryBushes().size() > sprouted.size()) sprouted.push_back(Time::time());
    if (!boarsFromEdge && world.boarSpawnGroup && world.boarSpawnGroup->parentForest) {
      boarsFromEdge = world.boarSpawnGroup->GetComponent<ForestItem>()->DistanceFromForestEdge();
    }
  }
  // The fringe of undergrowth about it withers from the forest's edge inwards, and stops at the bush.
  for (const float start = Time::time(); Time::time() < start + 60.f && world.boarSpawnGroup; game->Frame()) {
  }
  EXPECT_TRUE(world.boarSpawnGroup) << "the bush stands all winter";
  EXPECT_LT(grassHeight(), summerGrass) << "and the grass recedes";
  ASSERT_GE(sprouted.size(), 2u) << "berries grow";
  EXPECT_LE(world.berryBushes().size(), 5u);
  for (size_t i = 1; i < sprouted.size(); ++i) EXPECT_GE(sprouted[i] - sprouted[i - 1], 6.f - 0.05f) << i;
  const auto outside = [&](float x) { return !realm.IsWithinWalls(x); };
  std::vector<float> places;
  for (const Ref<PayableBush>& bush : world.berryBushes()) {
    places.push_back(bush->x());
    EXPECT_TRUE(NetworkPostbox::GetHeaderFromObject(bush->object(), true)) << "a peer sees it, and a save keeps its id";
  }
  std::ranges::sort(places);
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_TRUE(outside(places[i])) << places[i];
    if (i > 0) EXPECT_GE(places[i] - places[i - 1], 8.f);
  }
  ASSERT_TRUE(world.boarSpawnGroup) << "and the boars come out";
  EXPECT_TRUE(outside(world.boarSpawnGroup->x()));
  // The bush joins its forest where it stands: the forest keeps to the wilds, and the bush is not at its edge.
  ASSERT_TRUE(world.boarSpawnGroup->parentForest);
  const Rect woods = world.boarSpawnGroup->parentForest->GetRegion();
  EXPECT_TRUE(outside(woods.xMin()) && outside(woods.xMax())) << woods.xMin() << " to " << woods.xMax();
  ASSERT_TRUE(boarsFromEdge);
  EXPECT_GE(*boarsFromEdge, 1.f);
  // Three or four piglets play about the bush, close by on either side.
  const std::vector<Ref<SceneObject>>& piglets = world.boarSpawnGroup->piglets;
  EXPECT_TRUE(piglets.size() == 3 || piglets.size() == 4) << piglets.size();
  for (const Ref<SceneObject>& piglet : piglets) {
    ASSERT_TRUE(piglet);
    EXPECT_EQ(piglet->parent(), world.boarSpawnGroup->object());
    EXPECT_LE(std::abs(piglet->x() - world.boarSpawnGroup->x()), 2.f + 2.f) << "within two, and two more of wandering";
    EXPECT_FLOAT_EQ(piglet->localPosition().z, 0.25f);
  }

  // Once winter is over, the bushes go one every 6 s.
  const size_t grown = world.berryBushes().size();
  director.SetCurrentSeason(Season::Spring);
  ASSERT_TRUE(game->RunUntil([&] { return !world.IsWinter(); }, 5.f));
  std::vector<float> gone;
  for (const float start = Time::time(); Time::time() < start + 6.f * float(grown) + 3.f; game->Frame()) {
    if (grown - world.berryBushes().size() > gone.size()) gone.push_back(Time::time());
  }
  EXPECT_EQ(gone.size(), grown);
  for (size_t i = 1; i < gone.size(); ++i) EXPECT_NEAR(gone[i] - gone[i - 1], 6.f, 0.1f) << i;
  EXPECT_FALSE(world.boarSpawnGroup);
  ROAD_ENDS(road);
}

}  // namespace
