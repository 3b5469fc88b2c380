/*
 * Plays the first island through Scenario and checks the realm's clock, borders, soldiers,
 * starting loot and crowns in the running game. The fixture launches the game while its members
 * are initialised, and SetUp then takes the clock, the realm and the campfire's position from the
 * game's managers. The tests change the world by direct calls or by moving the clock forward, and
 * mostly let the game run for a moment before they look, so that its own updates can act.
 * Positions are mostly offsets from the campfire or from a monarch, not fixed coordinates.
 */
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "buildings/construction/workable_building.h"
#include "buildings/walls/wall.h"
#include "citizens/beggar.h"
#include "economy/border/payable_border.h"
#include "enemies/portals/portal.h"
#include "enemies/waves/enemy_manager.h"
#include "enemies/waves/wave.h"
#include "monarch/crown.h"
#include "monarch/player.h"
#include "platform/stats/stats.h"
#include "presentation/blend/blender.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "soldiers/archer.h"
#include "soldiers/pikeman.h"
#include "support/scenario.h"
#include "units/droppables/coin.h"

// The realm and its clock on the first island, as the real game runs them.

namespace {

// The 0.2 seconds of play after the jump let the game act on the new hour. From 23.99 they also
// carry the clock over midnight, which the first clock test relies on.
void RunTo(Scenario& game, float hour) {
  game.managers()->director->AdvanceTimeTo(hour);
  game.Run(0.2f);
}

/// The first island, just begun, with its clock and its realm at hand. A test ends with ROAD_ENDS(road).
class RealmInPlay : public testing::Test {
 protected:
  // A skip or a fatal failure here keeps googletest from running the test's body, so the bodies
  // use game, clock and realm without checking them.
  void SetUp() override {
    if (!game) {
      ROAD_SKIPS_IF_BLOCKED(road);
      road.FailOnOtherFaults();
      GTEST_FAIL() << "the game did not get to play";
    }
    clock = game->managers()->director.get();
    realm = game->managers()->dominion.get();
    centre = realm->campfirePosition;
  }

  // Must stay declared above game: members are initialised in this order and Launch needs the
  // road. They are destroyed in reverse, so the road also outlasts the game.
  Road road;
  std::optional<Scenario> game = Launch(road);
  // Borrowed from the game's managers, as is realm below; neither may be used once the game is
  // gone.
  Director* clock = nullptr;
  Dominion* realm = nullptr;
  float centre = 0.f;  ///< The campfire's
};
using RealmBorders = RealmInPlay;
using RealmClock = RealmInPlay;
using RealmCrowns = RealmInPlay;
using RealmSoldiers = RealmInPlay;
using RealmStart = RealmInPlay;

TEST_F(RealmClock, TheDayComesAtSixTheDangerAtTwentyAndTheNextDayAtMidnight) {
  EXPECT_EQ(clock->dayStartsAt, 4.f);
  EXPECT_GE(clock->currentTime(), 4.f);
  EXPECT_LT(clock->currentTime(), 6.f) << "the island stands before the day";
  EXPECT_FALSE(realm->isDaytime);
  EXPECT_FALSE(realm->isSafe());

  RunTo(*game, 6.1f);
  EXPECT_TRUE(realm->isDaytime);
  EXPECT_TRUE(realm->isSafe()) << "a quiet morning is safe";
  game->Run(1.f);
  game->Show("realm-dawn-of-day-one");  // no day counter yet

  RunTo(*game, 19.9f);
  EXPECT_TRUE(realm->isSafe());
  RunTo(*game, 20.05f);
  EXPECT_FALSE(realm->isDaytime);
  EXPECT_FALSE(realm->isSafe());

  // Read at 20:05, so the count can rise by one only through the midnight that the next jump
  // crosses. The hour falls from 23.99 to below 1 at the same moment, and 6.1 then lies ahead
  // again, on the new day.
  const int day = clock->TotalDaysInReign();
  RunTo(*game, 23.99f);
  EXPECT_EQ(clock->TotalDaysInReign(), day + 1);
  EXPECT_LT(clock->currentTime(), 1.f);
  EXPECT_FALSE(realm->isSafe()) << "midnight is no morning";
  RunTo(*game, 6.1f);
  game->Run(1.f);
  game->Show("realm-dawn-of-day-two");  // the day counter shows the second day
  ROAD_ENDS(road);
}

TEST_F(RealmClock, TheFirstIslandsCalendarHasItsRedMoonsAndSeasons) {
  std::vector<int> bossDays;
  for (int day = 1; day <= 14; ++day) {
    if (clock->GetDay(day) == DayType::bossDay) bossDays.push_back(day);
  }
  EXPECT_THAT(bossDays, testing::ElementsAre(5, 12));
  // Each season is checked on its first day and on the day before, which pins the change itself:
  // day 6 is not yet summer and day 7 is.
  EXPECT_NE(clock->GetSeasonFromDay(6), Season::Summer);
  EXPECT_EQ(clock->GetSeasonFromDay(7), Season::Summer);
  EXPECT_NE(clock->GetSeasonFromDay(27), Season::Spring);
  EXPECT_EQ(clock->GetSeasonFromDay(28), Season::Spring);
  ROAD_ENDS(road);
}

TEST_F(RealmClock, APortalOpensSixHoursBeforeItsWaveLeavesAndASaveKeepsTheQueue) {
  const Ref<Portal> portal = realm->ClosestSpawner(Side::Right);
  ASSERT_TRUE(portal);
  const Ref<Wave> wave = clock->GetWaveProfileForDay(clock->TotalDaysInReign())->GetWaveOfType(WaveType::Regular);
  ASSERT_TRUE(wave);

  // The island's own events go first, so that the search below can find no other wave or portal
  // than the one scheduled here.
  clock->ClearAllEvents(false);
  const int today = clock->TotalDaysInReign();
  const float travel = game->managers()->enemies->GetWaveTravelTime(wave, portal->x(), today);
  ASSERT_GT(travel, 0.f);
  // The clock is already past 4, so hour 1 means the coming night and counts as hour 25 of today.
  // The wave leaves early enough to arrive then: with a travel time of 3 hours it would leave at
  // 22 and its portal would open at 16.
  clock->ScheduleWaveToday(wave, Side::Right, 1.f);  // an hour after midnight

  std::optional<float> opens, leaves;
  for (const DirectorEvent& event : clock->events()) {
    if (event.startDay != today || event.side != Side::Right) continue;
    if (event.type == DirectorEvent::Type::OpenPortal) opens = event.startTime;
    if (event.type == DirectorEvent::Type::SpawnWave) leaves = event.startTime;
  }
  // Both events must have been found before the optionals are read below.
  ASSERT_TRUE(opens && leaves);
  EXPECT_FLOAT_EQ(*leaves, 25.f - travel);
  EXPECT_FLOAT_EQ(*opens, *leaves - 6.f);

  // Events are compared by their text and in their order, so a load that shuffled the queue would
  // fail too.
  const auto queue = [&] {
    std::vector<std::string> names;
    for (const DirectorEvent& event : clock->events()) names.push_back(event.ToString());
    return names;
  };
  const std::vector<std::string> before = queue();
  const SavedRecord saved = clock->RetrieveData();
  // Emptied between the save and the load, so that a queue equal to the old one can only have come
  // from the record.
  clock->ClearAllEvents(true);
  clock->ApplyData(saved);
  EXPECT_EQ(queue(), before);
  ROAD_ENDS(road);
}

// A save whose clock goes at no pace, or backwards, leaves the clock at its own: an hour of play still takes the
// island's seconds of an hour.
TEST_F(RealmClock, ASavedPaceOfNoneOrLessLeavesTheClocksOwn) {
  const float pace = clock->secondsPerInGameHour;
  ASSERT_GT(pace, 0.f);
  for (const float saved : {0.f, -10.f}) {
    SavedRecord record = clock->RetrieveData();
    // The ordered form keeps the record's fields in their order when it is written out again, so
    // the pace is the only thing that changes.
    auto data = nlohmann::ordered_json::parse(record.data);
    data["secondsPerInGameHour"] = saved;
    record.data = data.dump();
    clock->ApplyData(record);
    clock->OnLevelLoaded();  // as the loaded island does
    EXPECT_EQ(clock->secondsPerInGameHour, pace) << saved;
    const float before = clock->currentTime();
    // Half an hour's worth of seconds at the clock's own pace must move it by 0.5 hours. A pace
    // taken from the save would show here even if the field above read correctly.
    game->Run(pace / 2.f);
    EXPECT_NEAR(clock->currentTime() - before, 0.5f, 0.05f) << saved;
  }
  ROAD_ENDS(road);
}

// A look that comes due while the clock stands still, as in a cave, or on a client whose host's day goes on, still
// fades in over the island's seconds of its hours, and not over no end of time.
TEST_F(RealmClock, ALookThatComesDueWhileTheClockStandsFadesInOverItsHours) {
  const Ref<Blender> blender = game->managers()->blender;
  // Picks a look that has no fader yet, so that the fader found later can only come from the event
  // added below.
  const auto unused = std::ranges::find_if(
      blender->allBlenderStates(), [&](const Ref<BlenderState>& state) { return !blender->FindState(state, 0); });
  ASSERT_NE(unused, blender->allBlenderStates().end());
  clock->ClearAllEvents(false);
  clock->clockSpeedModifier = 0.f;
  // Dated 0.01 hours before the present, because with the clock stopped a later event would never
  // come due. The last argument is a fade of one hour.
  clock->AddEvent(
      DirectorEvent::PushBlenderState(clock->TotalDaysInReign(), clock->currentTime() - 0.01f, *unused, 1.f));
  game->Run(0.1f);
  const Blender::Fader fader = blender->FindState(*unused, 0);
  ASSERT_TRUE(fader) << "the look was not pushed";
  // One hour of fading is secondsPerInGameHour seconds of play, and half a second is added as
  // slack. The fader was taken before this run, so its weight shows how far the fade has come.
  game->Run(clock->secondsPerInGameHour + 0.5f);
  EXPECT_FLOAT_EQ(fader->weight, 1.f);
  ROAD_ENDS(road);
}

// A save may name a track, colours or a wave that the game no longer has, or a side or a season that it never had:
// each such event is skipped with an error when its time comes, and nothing else of the clock is upset.
TEST_F(RealmClock, ASavedEventNamingWhatTheGameLacksIsSkippedWhenItsTimeComes) {
  const SavedRecord saved = clock->RetrieveData();
  nlohmann::json data = nlohmann::json::parse(saved.data);
  const int today = clock->TotalDaysInReign();
  const float soon = clock->currentTime() + 0.1f;
  // Adds to an event's own fields those that all six share; they fall due together, a tenth of an
  // hour from now.
  const auto event = [&](int type, nlohmann::json fields) {
    fields.update({{"type", type}, {"startDay", today}, {"startTime", soon}});
    return fields;
  };
  // Each event has one thing wrong. The fourth names a wave that does exist, so only its side, 0,
  // can be at fault; the fifth has side 2 and the last season 3. That makes six errors, one for
  // each event.
  data["events"] = {
      event(0, {{"trackName", "Gone"}}),
      event(1, {{"blenderStateName", "Gone"}, {"duration", 1.f}}),
      event(4, {{"waveName", "Gone"}, {"side", 1}}),
      event(2,
            {{"waveName", clock->GetWaveProfileForDay(today)->GetWaveOfType(WaveType::Regular)->name()}, {"side", 0}}),
      event(3, {{"side", 2}}),
      event(5, {{"season", 3}}),
  };
  LogCapture log;
  clock->ApplyData(SavedRecord(saved.type, data.dump()));
  RunTo(*game, soon + 0.5f);
  EXPECT_EQ(log.Count("which names something that does not exist"), 6);
  // What is left in the queue must be later than the six. Dates count hours across days, as the
  // day times HoursPerDay plus the hour, so events of later days compare correctly.
  for (const DirectorEvent& left : clock->events())
    EXPECT_GT(left.date(), today * HoursPerDay + soon) << left.ToString();
  // A skipped season must not reach the statistics either.
  EXPECT_NE(int(game->managers()->stats->GetStat(Stat::CurrentSeason)), 3);
  ROAD_ENDS(road);
}

// A land whose colours lack those of a day's weather still schedules its days: their colour changes are left out with
// an error, and their music and waves come as ever.
TEST_F(RealmClock, ADayWhoseWeatherHasNoColoursGetsNoColourChangeButItsMusicAndWave) {
  // The only look of this land is one for caves, so no weather of any day finds its colours.
  Content::Define("Blender/Tests/Colourless/Cave", "{type: BlenderState, category: Cave}");
  game->managers()->blender->InitializeBlenderStates("Tests/Colourless");
  LogCapture log;
  // Emptying the queue is not enough: the clock also remembers the last day it added, and that has
  // to be reset before it schedules the days again during the run below.
  clock->ClearAllEvents(false);
  clock->ResetLastDayAdded();
  game->Run(0.2f);
  EXPECT_EQ(log.Count("There are no colours for a"), 4 * 10) << "four a day, ten days";
  std::set<DirectorEvent::Type> queued;
  for (const DirectorEvent& event : clock->events()) queued.insert(event.type);
  EXPECT_FALSE(queued.contains(DirectorEvent::Type::PushBlenderState));
  EXPECT_TRUE(queued.contains(DirectorEvent::Type::PlayTrack));
  EXPECT_TRUE(queued.contains(DirectorEvent::Type::ScheduleWave));
  ROAD_ENDS(road);
}

// Leaves the realm with no walls and with borders that already reflect it. The walls are copied
// first, because destroying one while walking the realm's own collection could upset the loop.
void RemoveTheWalls(Dominion& realm) {
  for (const Ref<Wall>& wall : std::vector<Ref<Wall>>(realm.walls().begin(), realm.walls().end())) {
    realm.DestroyWall(wall);
  }
  realm.CalculateBordersNow();
}

TEST_F(RealmBorders, LieFourFromTheCampfireThenAtTheOutermostWallInsideThePortal) {
  RemoveTheWalls(*realm);
  EXPECT_FLOAT_EQ(realm->border.left, centre - 4.f);
  EXPECT_FLOAT_EQ(realm->border.right, centre + 4.f);

  const float portal = realm->ClosestSpawner(Side::Right)->x();
  // Both walls stand on the right, so the right border has to move out to 16, past the wall at 9,
  // while the left one stays 4 from the campfire.
  const float inner = centre + 9.f, outer = centre + 16.f;
  ASSERT_LT(outer, portal - 2.f) << "the island is too narrow for the walls of this test";
  game->Spawn("Prefabs/Buildings and Interactive/Wall1", inner);
  game->Spawn("Prefabs/Buildings and Interactive/Wall1", outer);
  game->Spawn("Prefabs/Buildings and Interactive/Wall1", portal + 3.f);  // outside the portal: it does not count
  game->Run(0.5f);
  realm->CalculateBordersNow();
  EXPECT_NEAR(realm->border.right, outer, 0.5f);
  EXPECT_FLOAT_EQ(realm->border.left, centre - 4.f);
  ROAD_ENDS(road);
}

TEST_F(RealmBorders, HaveAWallForTheirIntactWallOnceItIsBuilt) {
  RemoveTheWalls(*realm);
  const Ref<SceneObject> site = game->Spawn("Prefabs/Buildings and Interactive/Wall1", centre + 9.f);
  // CalculateBordersNow is not called once the site is there, so half a second of play must be
  // enough for the realm to notice it. The same holds for its completion below.
  game->Run(0.5f);
  // An unbuilt site already counts as the outer wall; only the intact wall waits for the building
  // to be finished.
  EXPECT_EQ(realm->outerWall.right, site);
  EXPECT_FALSE(realm->intactWall.right) << "a site is no wall yet";
  site->GetComponent<WorkableBuilding>()->CompleteConstruction();
  game->Run(0.5f);
  EXPECT_EQ(realm->intactWall.right, site) << "the archers guard a finished wall";
  ROAD_ENDS(road);
}

TEST_F(RealmSoldiers, FreeArchersSplitBetweenTheSidesAndJobsLeaveTwoOfThemFree) {
  // All six start at 0, 1 or 2 to the right of the campfire, so an even split must come from the
  // distribution and not from where they stand.
  for (int i = 0; i < 6; ++i) game->Spawn("Prefabs/Characters/Archer", centre + static_cast<float>(i % 3));
  game->Run(1.f);
  realm->DistributeArchers();
  int left = 0, right = 0;
  for (const Ref<Archer>& archer : realm->Archers()) {
    left += archer->side() == Side::Left;
    right += archer->side() == Side::Right;
  }
  EXPECT_EQ(left, 3);
  EXPECT_EQ(right, 3);

  Content::Define("Tests/Post", "components: {GuardSlot: {}}");  // a post for one archer, as a tower has
  // Ten posts are more than the six archers could fill, so it is the minimum of free archers that
  // stops the hiring and not a lack of posts: four go and two stay.
  for (int i = 0; i < 10; ++i) game->Spawn("Tests/Post", centre + 2.f + static_cast<float>(i));
  game->Run(2.f);
  int free = 0;
  for (const Ref<Archer>& archer : realm->Archers()) free += archer->isAvailable();
  EXPECT_EQ(free, realm->minFreeArchers) << "ten posts take all the archers but two";
  ROAD_ENDS(road);
}

TEST_F(RealmSoldiers, PikemenStandFourToAWallFromTheOutsideInAndAHornCallHoldsUntilRepeatedOrSafe) {
  RemoveTheWalls(*realm);
  const Ref<Wall> inner = game->Spawn("Prefabs/Buildings and Interactive/Wall1", centre + 9.f)->GetComponent<Wall>();
  const Ref<Wall> outer = game->Spawn("Prefabs/Buildings and Interactive/Wall1", centre + 16.f)->GetComponent<Wall>();
  for (const Ref<Wall>& wall : {inner, outer}) wall->GetComponent<WorkableBuilding>()->IncrementBuild(1000);
  for (int i = 0; i < 6; ++i) game->Spawn("Prefabs/Characters/Pikeman", centre + 1.f);
  game->Run(0.5f);
  realm->CalculateBordersNow();
  // The pikemen's posts are looked at once the realm is unsafe. Of the six, the outer wall takes
  // its full four and the inner one gets the two that remain.
  realm->BecomeUnsafe();
  int atInner = 0, atOuter = 0;
  for (const Ref<Pikeman>& pikeman : realm->Pikemen()) {
    atInner += pikeman->assignedGP.wall == inner;
    atOuter += pikeman->assignedGP.wall == outer;
  }
  EXPECT_EQ(atOuter, realm->maxPikemenPerWall);
  EXPECT_EQ(atInner, 2);

  EXPECT_TRUE(realm->TryHornCall(centre + 5.f, inner, 1.f));
  game->Run(2.f);
  EXPECT_TRUE(realm->HasOverrideGuardPosition());
  // While the call holds, both sides share one guard position instead of each having its own.
  EXPECT_EQ(realm->GetGuardPosition(Side::Left).x, realm->GetGuardPosition(Side::Right).x);
  EXPECT_FALSE(realm->TryHornCall(centre + 5.f, inner, 1.f)) << "a second call ends the first";
  EXPECT_FALSE(realm->HasOverrideGuardPosition());
  // The second call ended the first, so a new one has to begin here for the safe realm to have
  // something to end.
  EXPECT_TRUE(realm->TryHornCall(centre + 5.f, inner, 1.f));
  realm->BecomeSafe();
  EXPECT_FALSE(realm->HasOverrideGuardPosition()) << "a safe realm ends the call";
  ROAD_ENDS(road);
}

TEST_F(RealmStart, CoinsGemsAndVagrantsLieAroundANewCamp) {
  // Coins already lying about would spoil the counts below.
  for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) DestroyImmediate(coin->object());
  game->Run(0.2f);

  realm->SpawnStartingCoins(true, 6, 3);
  game->Run(0.5f);
  int coins = 0, gems = 0;
  for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) {
    const float fromCamp = coin->x() - centre;
    // Gems are Coin components too, told apart by this flag. Both kinds land on the left of the
    // camp: gems 2 to 6 from it, coins 6 to 12.
    if (coin->isGem) {
      ++gems;
      EXPECT_GE(fromCamp, -6.f);
      EXPECT_LE(fromCamp, -2.f);
    } else {
      ++coins;
      EXPECT_GE(fromCamp, -12.f);
      EXPECT_LE(fromCamp, -6.f);
    }
  }
  EXPECT_EQ(coins, 6);
  EXPECT_EQ(gems, 3);

  // Without a vagrant the loop below would pass without checking anything.
  ASSERT_FALSE(realm->beggars().empty());
  for (const Ref<Beggar>& vagrant : realm->beggars()) EXPECT_LE(std::abs(vagrant->x() - centre), 8.5f);
  ROAD_ENDS(road);
}

TEST_F(RealmCrowns, AThiefHeadsForTheNearerPrizeAndPlayerOneInheritsTheOnlyCrown) {
  const Ref<Player> one = realm->playerOne;
  const float x = one->x();
  const Ref<Crown> dropped = game->Spawn("Prefabs/Monarch/Crown", x + 10.f)->GetComponent<Crown>();
  realm->droppedP2Crown = dropped;
  game->Run(0.5f);
  // Read after the run, since the crown may have moved from where it was spawned.
  const float crownX = dropped->x();

  // With the crown 10 to the right, a thief at 1 is 1 from the monarch and 9 from the crown. One
  // standing 30 beyond the crown is 40 from the monarch, so the crown is nearer there too.
  EXPECT_EQ(realm->GetNearestPlayerOrCrown(x + 1.f), one->object());
  EXPECT_EQ(realm->GetNearestPlayerOrCrown(crownX - 1.f), dropped->object());
  EXPECT_EQ(realm->GetNearestPlayerOrCrown(crownX + 30.f), dropped->object());
  EXPECT_EQ(realm->GetNearestPlayerOrCrown((one->x() + crownX) / 2.f), dropped->object()) << "a tie goes to the crown";

  // Co-op ends with the second monarch wearing the only crown.
  realm->droppedP2Crown = nullptr;
  // The dropped crown has to go, or the second monarch's would not be the only one.
  DestroyImmediate(dropped->object());
  one->hasCrown = false;
  realm->playerTwo->hasCrown = true;
  realm->CheckCrownsAfterCoop();
  EXPECT_TRUE(one->hasCrown);
  EXPECT_FALSE(realm->playerTwo->hasCrown);
  // The crown changes heads and is not doubled.
  EXPECT_EQ(realm->GetCrownsLeft(), 1);
  ROAD_ENDS(road);
}

TEST_F(RealmBorders, OnceTheCastleStandsABannerFollowsAFarBorderAfterFiveSeconds) {
  RemoveTheWalls(*realm);
  const Ref<Wall> far = game->Spawn("Prefabs/Buildings and Interactive/Wall1", centre + 20.f)->GetComponent<Wall>();
  far->GetComponent<WorkableBuilding>()->IncrementBuild(1000);
  game->Run(0.5f);
  realm->castleBuilt = true;  // as the castle's completion leaves it
  realm->CalculateBordersNow();

  // Stops half a second short of the wait. The 3 seconds after it bring the total to 7.5, which
  // leaves the banner time to appear and reach its place, 3 beyond the border.
  game->Run(4.5f);
  EXPECT_FALSE(realm->borderBanner.right) << "the banner waits 5 s";
  game->Run(3.f);
  ASSERT_TRUE(realm->borderBanner.right);
  EXPECT_NEAR(realm->borderBanner.right->x(), realm->border.right + 3.f, 0.1f);
  EXPECT_FALSE(realm->borderBanner.left) << "a border 4 from the centre has none";
  ROAD_ENDS(road);
}

}  // namespace
