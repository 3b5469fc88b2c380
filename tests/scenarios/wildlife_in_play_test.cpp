/*
 * Checks how fish, deer, birds and boars behave on a launched island. Each test launches the game
 * along a road and hands that road to ROAD_ENDS, also when the launch gives no game. The
 * population tests advance in quarter seconds and compare counts between steps, so their timings
 * are only as fine as that step. The boar tests go frame by frame instead, because they follow
 * changes of state, and share one helper that sets up the wall and the animal.
 */
#include <optional>

#include "buildings/construction/workable_building.h"
#include "common/scene/pool.h"
#include "economy/payable_upgrade.h"
#include "engine/physics/rigidbody.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/damageable.h"
#include "wildlife/aquatic_population_controller.h"
#include "wildlife/birds_shrub.h"
#include "wildlife/boar.h"
#include "wildlife/deer.h"
#include "wildlife/population_controller.h"
#include "world/level/level_config.h"
#include "world/nature/forest_item.h"
#include "world/nature/gaps.h"
#include "world/world.h"

// The animals of the first island as the real game keeps them.

namespace {

TEST(WildlifeInPlay, FishComeOneEveryFiveSecondsUpToTen) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<AquaticPopulationController> river = game->Nearest<AquaticPopulationController>();
  ASSERT_TRUE(river);

  std::vector<float> growths;
  int count = river->PopulationCount();
  float seconds = 0.f;
  while (seconds < 70.f) {
    game->Run(0.25f);
    seconds += 0.25f;
    const int now = river->PopulationCount();
    // A quarter second is far shorter than the five between fish, so a count that rises by two in
    // one step means that two came together.
    EXPECT_LE(now, count + 1) << "two fish at once";
    if (now > count) growths.push_back(seconds);
    count = now;
  }
  ASSERT_GE(growths.size(), 3u) << "the river was nearly full from the start";
  EXPECT_EQ(count, 10);
  // Each growth is seen up to one step late, so a true gap of 5 s can read as 4.75 or 5.25; the
  // tolerance of 0.3 covers that.
  for (size_t i = 1; i < growths.size(); ++i) EXPECT_NEAR(growths[i] - growths[i - 1], 5.f, 0.3f);
  ROAD_ENDS(road);
}

TEST(WildlifeInPlay, LandAnimalsComeEveryTenSecondsOrSoUpToTheirDensity) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const std::vector<Ref<PopulationController>> regions = Scenes::FindComponents<PopulationController>();
  ASSERT_FALSE(regions.empty());
  const Ref<PopulationController> deer = regions.front();
  // The island's regions are narrower; this one is made some 100 wide about its own middle.
  Rect& region = deer->GetComponent<GAPS>()->region;
  // The reference points into the component, so this changes the region in the running game. The
  // new rectangle is built from the old centre before it is assigned: a centre at 30 gives -20 to
  // 80.
  region = Rect{region.center().x - 50.f, region.y, 100.f, region.height};
  int count = deer->PopulationCount();
  std::vector<float> growths;
  float seconds = 0.f;
  while (seconds < 120.f) {
    game->Run(0.25f);
    seconds += 0.25f;
    const int now = deer->PopulationCount();
    if (now > count) growths.push_back(seconds);
    count = now;
  }
  for (size_t i = 1; i < growths.size(); ++i) {
    // The wait is 9.5 to 10.5 s, widened on both ends by the one sampling step by which a measured
    // gap can be off.
    EXPECT_GE(growths[i] - growths[i - 1], 9.5f - 0.25f);
    EXPECT_LE(growths[i] - growths[i - 1], 10.5f + 0.25f);
  }
  ASSERT_GE(growths.size(), 2u);
  EXPECT_GE(count, 1);
  // 0.027 times 100 is 2.7, which rounds up to the limit of 3.
  EXPECT_LE(count, 3) << "0.027 to a unit of a region some 100 wide";
  ROAD_ENDS(road);
}

TEST(WildlifeInPlay, InWinterARegionOfSomeHundredHoldsTwoAnimals) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  std::vector<Ref<PopulationController>> regions = Scenes::FindComponents<PopulationController>();
  // Leaves only regions whose own prefab is a deer. The null check has to come before the
  // component lookup, and regions that use the biome's critters are dropped whatever their prefab.
  std::erase_if(regions, [](const Ref<PopulationController>& region) {
    return region->useBiomeCritters || !region->prefab || !region->prefab->GetComponent<Deer>();
  });
  ASSERT_FALSE(regions.empty()) << "the first island has no region of deer";
  const Ref<PopulationController> deer = regions.front();
  // The island's regions are narrower; this one is made some 100 wide about its own middle.
  Rect& region = deer->GetComponent<GAPS>()->region;
  region = Rect{region.center().x - 50.f, region.y, 100.f, region.height};

  Director& director = *game->managers()->director;
  int day = 1;
  while (day < 400 && director.GetSeasonFromDay(day) != Season::Winter) ++day;
  ASSERT_LT(day, 400) << "the calendar has a winter";
  // Goes past the days of change into settled winter: if winter began on day 40 with 3 days of
  // change, this would set day 44.
  director.SetTotalDaysInReign(day + int(game->managers()->game->currentLevelConfig->seasonChangeDays) + 1);
  director.SetCurrentSeason(Season::Winter);
  ASSERT_TRUE(game->RunUntil([&] { return game->managers()->world->IsWinter(); }, 5.f));
  // What came in the autumn stays; the winter's count only limits what comes.
  for (const Ref<Deer>& one : Scenes::FindComponents<Deer>()) Pool::DespawnOrDestroy(one->object());
  // Lets the removals reach the count. It has to start from zero, or animals left from autumn
  // would pass for winter arrivals.
  game->Run(0.1f);
  ASSERT_EQ(deer->PopulationCount(), 0);

  int most = 0;
  for (float seconds = 0.f; seconds < 45.f; seconds += 0.25f) {
    game->Run(0.25f);
    // The peak is kept as well as the final count, so a third animal that came and left again
    // between two steps of the loop would still show.
    most = std::max(most, deer->PopulationCount());
  }
  EXPECT_EQ(most, 2) << "0.013 to a unit of some 100, rounded up";
  EXPECT_EQ(deer->PopulationCount(), 2);
  ROAD_ENDS(road);
}

TEST(WildlifeInPlay, ADeerRunsFromAnArcherAtItsRunningSpeed) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const float x = game->managers()->dominion->campfirePosition - 25.f;
  const Ref<Deer> deer = game->Spawn("Prefabs/Wildlife/Deer", x)->GetComponent<Deer>();
  game->Run(1.f);
  // The archer stands on the deer's right, so fleeing means a falling x, which the signs in the
  // checks below rely on.
  game->Spawn("Prefabs/Characters/Archer", deer->x() + 3.f);
  ASSERT_TRUE(game->RunUntil([&] { return deer->isRunningAway(); }, 3.f)) << "an archer 3 away did not scare it";
  // Leaves the start of the flight out of the measurement; the distance covered in the following
  // single second then equals the speed in units per second.
  game->Run(0.5f);
  const float from = deer->x();
  game->Run(1.f);
  EXPECT_LT(deer->x(), from) << "it runs away from the archer";
  EXPECT_NEAR(from - deer->x(), deer->runSpeed, 0.3f);
  EXPECT_FLOAT_EQ(deer->runSpeed, 2.75f);
  ROAD_ENDS(road);
}

TEST(WildlifeInPlay, AMonarchRidingByScattersAShrubsBirds) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  // The lit camp lets the new monarch out into the woods.
  ASSERT_TRUE(game->LightTheCamp());
  // One that stands well inside its woods: those at a wood's edge fade away as the edge moves, perhaps on the way.
  std::vector<Ref<BirdsShrub>> shrubs = Scenes::FindComponents<BirdsShrub>();
  // Shrubs without a forest item stay in the list, since the edge distance is asked only of those
  // that have one.
  std::erase_if(shrubs, [](const Ref<BirdsShrub>& one) {
    const Ref<ForestItem> member = one->GetComponent<ForestItem>();
    return member && member->DistanceFromForestEdge() < 4.f;
  });
  ASSERT_FALSE(shrubs.empty()) << "the first island has no shrub with birds inside its woods";
  const float monarch = game->monarch()->x();
  // Bird count outweighs distance, which only settles ties while distances stay under 1000: six
  // birds 300 away score 5700, five birds 10 away score 4990.
  const Ref<BirdsShrub> shrub = std::ranges::max(
      shrubs, {}, [&](const Ref<BirdsShrub>& one) { return one->birdCount() * 1000.f - std::abs(one->x() - monarch); });
  EXPECT_EQ(shrub->birdCount(), shrub->maxBirds);
  EXPECT_EQ(shrub->maxBirds, 6);
  game->Show("wildlife-birds-before");

  // Stops four short on the near side, then steers on towards the shrub. Both lines compare with
  // the position noted before the ride, so the direction stays the same: from 0 to a shrub at 40
  // the ride ends at 36.
  ASSERT_TRUE(game->RideTo(shrub->x() + (shrub->x() > monarch ? -4.f : 4.f), 60.f));
  game->Steer(shrub->x() > monarch ? 1 : -1);
  game->Run(0.5f);
  game->ReleaseKeys();
  EXPECT_EQ(shrub->birdCount(), 0);
  game->Show("wildlife-birds-scattered");
  ROAD_ENDS(road);
}

}  // namespace

namespace {

/// A finished wall of that level eight paces east of the monarch, and a boar eight beyond it.
std::pair<Ref<Damageable>, Ref<Boar>> AWallAndABoar(Scenario& game, int level) {
  const float x = game.monarch()->x();
  const Ref<SceneObject> wall = game.Spawn(Format("Prefabs/Buildings and Interactive/Wall{0}", level), x + 8.f);
  // The large amount of work completes the wall in one call, before the boar is spawned behind it.
  wall->GetComponent<WorkableBuilding>()->IncrementBuild(1000);
  game.Run(0.5f);
  return {wall->GetComponent<Damageable>(), game.Spawn("Prefabs/Wildlife/Boar", x + 16.f)->GetComponent<Boar>()};
}

TEST(WildlifeInPlay, ABoarChargesAStoneWallBouncesOffStunnedAndGoesHome) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  ASSERT_TRUE(game->LightTheCamp());
  const auto [stone, boar] = AWallAndABoar(*game, 3);
  const int hitPoints = stone->hitPoints();

  // One entry into a state: when it was first seen and where the boar stood then.
  struct Change {
    Boar::State state;
    float seconds, x;
  };
  // Starts with the present state, so that back() is valid from the first frame on and only real
  // changes are added.
  std::vector<Change> changes{{boar->state(), 0.f, boar->x()}};
  float fastest = 0.f;
  for (int frame = 1; frame <= 60 * 20 && changes.back().state != Boar::State::Retreat; ++frame) {
    game->Frame();
    if (boar->state() != changes.back().state)
      changes.push_back({boar->state(), frame * GameDriver::frameSeconds, boar->x()});
    if (boar->state() == Boar::State::Charge)
      fastest = std::max(fastest, std::abs(boar->GetComponent<Rigidbody>()->velocity().x));
  }
  // Finds the first entry into a state. The iterators stay valid because the list no longer grows
  // after the loop.
  const auto first = [&](Boar::State state) { return std::ranges::find(changes, state, &Change::state); };
  const auto charge = first(Boar::State::Charge), stunned = first(Boar::State::Stunned);
  ASSERT_NE(charge, changes.end()) << "the boar never charged";
  EXPECT_LE(charge->x - stone->x(), boar->chargeRange + 0.1f) << "it charges only from within its range";
  EXPECT_FLOAT_EQ(fastest, 3.f);
  ASSERT_NE(stunned, changes.end()) << "the stone wall did not stun it";
  // A stun lasts until the next recorded change, so that entry must exist before stunned[1] is
  // read.
  ASSERT_NE(stunned + 1, changes.end());
  EXPECT_GE(stunned[1].seconds - stunned->seconds, 1.f);
  EXPECT_LE(stunned[1].seconds - stunned->seconds, 2.05f);
  EXPECT_NE(std::find_if(stunned, changes.end(), [](const Change& c) { return c.state == Boar::State::Roar; }),
            changes.end())
      << "it roars before it goes";
  // Shows that the loop ended on the retreat and not by running out of its 20 seconds of frames.
  EXPECT_EQ(changes.back().state, Boar::State::Retreat);
  EXPECT_EQ(stone->hitPoints(), hitPoints);
  ROAD_ENDS(road);
}

// A wooden wall does not stun a charging boar: the wall takes `hitDamage` on every frame of the charge, and the charge
// ends when its time is used up, with the wall still standing, as with a monarch that it runs into.
TEST(WildlifeInPlay, ABoarRamsAWoodenWallForItsChargeTimeAndChasesOn) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  ASSERT_TRUE(game->LightTheCamp());
  const auto [wood, boar] = AWallAndABoar(*game, 2);
  const int hitPoints = wood->hitPoints();

  // A negative value means that no charge has met the wall yet; it keeps the loop going and fails
  // the assertion after it.
  float rammedFor = -1.f;
  for (int frame = 0; frame < 60 * 30 && rammedFor < 0.f; ++frame) {
    game->Frame();
    // Passes over frames until the boar is charging and the wall has lost hit points, so charges
    // that have done no damage are not timed.
    if (boar->state() != Boar::State::Charge || wood->hitPoints() == hitPoints) continue;
    int frames = 0;  // the charge that met the wall
    // Counts only what remains of the charge after the first damage, which therefore cannot exceed
    // the charge time. The cap of 120 frames keeps an endless charge from hanging the test; the
    // Chase check below would then fail.
    for (; boar->state() == Boar::State::Charge && frames < 120; ++frames) game->Frame();
    rammedFor = float(frames) * GameDriver::frameSeconds;
  }
  ASSERT_GE(rammedFor, 0.f) << "the boar never rammed the wall";
  EXPECT_LE(rammedFor, boar->chargeTime + 0.05f);
  EXPECT_EQ(boar->state(), Boar::State::Chase) << "not stunned";
  EXPECT_LT(wood->hitPoints(), hitPoints);
  EXPECT_GT(wood->hitPoints(), 0) << "the wall stands";
  ROAD_ENDS(road);
}

}  // namespace
