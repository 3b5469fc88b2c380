#include "common/scene/managers.h"
#include "realm/clock/day.h"
#include "realm/clock/land_data.h"
#include "realm/clock/manager_extraction.h"
#include "realm/clock/times_of_day.h"
#include "realm/director.h"
#include "support/testing.h"
#include "units/little_world.h"
#include "world/biome/biome_data.h"

namespace {

// A calendar or a day template that the clock could not use is a fault of the content when it loads, named with its
// file, rather than a division by nothing or a weather drawn from an empty list in the middle of a reign.
TEST(Calendar, ALandOrDayThatTheClockCannotUseIsAFaultWhenItLoads) {
  struct Case {
    std::string_view path, yaml, fault;
  };
  for (const Case& bad : {
           Case{"Tests/Calendars/Empty", "{type: LandData, yearData: [{}]}", "A year of the calendar has no days"},
           Case{"Tests/Calendars/Backwards",
                "{type: LandData, yearData: [{springData: {cycleData: [{numRegularDays: 8, numBossDays: -1}]}}]}",
                "A cycle has a negative number of days"},
           Case{"Tests/Days/Weatherless", "{type: Day, weatherOptions: []}", "A day must allow at least one weather"},
       }) {
    SCOPED_TRACE(bad.path);
    Content::Define(bad.path, bad.yaml);
    LogCapture log(LogCapture::ExpectFaults);
    Content::Load<Asset>(bad.path);
    const auto named = std::ranges::count_if(log.entries, [&](const Log::Entry& entry) {
      return entry.level == Log::Level::Fault && entry.message.find(bad.path) != std::string::npos &&
             entry.message.find(bad.fault) != std::string::npos;
    });
    EXPECT_EQ(named, 1);
    EXPECT_EQ(log.entries.size(), 1u);
  }
}

// A fresh calendar is one year of four seasons, each one cycle of five ordinary nights, a red moon and a night of rest,
// from spring; its last year repeats for ever.
TEST(Calendar, AFreshYearRunsFromSpringInCyclesOfSevenDaysAndRepeats) {
  Content::Define("Tests/Calendars/Fresh", "{type: LandData}");
  const Ref<LandData> land = Content::Load<LandData>("Tests/Calendars/Fresh");
  struct Case {
    int day;
    Season season;
    int seasonStart;
    DayType type;
  };
  for (const Case& expected : {
           Case{0, Season::Spring, 0, DayType::firstDayOfSeason},
           Case{1, Season::Spring, 0, DayType::firstDay},
           Case{5, Season::Spring, 0, DayType::bossDay},
           Case{6, Season::Spring, 0, DayType::recoveryDay},
           Case{7, Season::Summer, 7, DayType::firstDayOfSeason},
           Case{11, Season::Summer, 7, DayType::normalDay},
           Case{12, Season::Summer, 7, DayType::bossDay},
           Case{13, Season::Summer, 7, DayType::recoveryDay},
           Case{14, Season::Autumn, 14, DayType::firstDayOfSeason},
           Case{21, Season::Winter, 21, DayType::firstDayOfSeason},
           Case{28, Season::Spring, 28, DayType::firstDayOfSeason},
           Case{30, Season::Spring, 28, DayType::normalDay},
           Case{61, Season::Spring, 56, DayType::bossDay},
       }) {
    SCOPED_TRACE(expected.day);
    int seasonStart = -1;
    EXPECT_EQ(land->GetSeasonForDay(expected.day, seasonStart).season, expected.season);
    EXPECT_EQ(seasonStart, expected.seasonStart);
    EXPECT_EQ(land->GetDayTypeForDay(expected.day), expected.type);
  }
  int yearStart = -1;
  land->GetYearDataForDay(30, yearStart);
  EXPECT_EQ(yearStart, 28);
  EXPECT_EQ(land->GetAdjustedYearDay(30), 2);
  EXPECT_EQ(land->GetAdjustedYearDay(27), 27);

  const CycleData cycle;
  const DayType byDay[] = {DayType::recoveryDay, DayType::normalDay, DayType::normalDay, DayType::normalDay,
                           DayType::normalDay,   DayType::normalDay, DayType::bossDay,   DayType::recoveryDay,
                           DayType::normalDay,   DayType::normalDay};
  for (int d = -1; d <= 8; ++d) EXPECT_EQ(cycle.GetDayType(d), byDay[d + 1]) << d;

  // A season that opens with its red moon keeps it on its first day.
  Content::Define("Tests/Calendars/BossFirst",
                  "{type: LandData, yearData: [{springData: {cycleData: [{numRegularDays: 0}, {}]}}]}");
  EXPECT_EQ(Content::Load<LandData>("Tests/Calendars/BossFirst")->GetDayTypeForDay(0), DayType::bossDay);
}

TEST(Calendar, APhaseRunsFromItsStartToTheNextOnesAndTheNightIncludesTheSmallHours) {
  Content::Define("Tests/Times/Fresh", "{type: TimesOfDay}");
  const Ref<TimesOfDay> times = Content::Load<TimesOfDay>("Tests/Times/Fresh");
  for (const auto [hour, phase] :
       {std::pair{0.f, DayPhase::Night}, std::pair{4.99f, DayPhase::Night}, std::pair{5.f, DayPhase::Dawn},
        std::pair{8.f, DayPhase::Day}, std::pair{15.9f, DayPhase::Day}, std::pair{16.f, DayPhase::Evening},
        std::pair{21.24f, DayPhase::Evening}, std::pair{21.25f, DayPhase::Night}}) {
    EXPECT_EQ(times->GetDayPhase(hour), phase) << hour;
  }
  EXPECT_NE(TypeOf<TimesOfDay>().FindField("dawnStart")->FindAttribute<TimeOfDayAttribute>(), nullptr);
}

TEST(Calendar, ADayRollsEachOfItsWeathersAlikeAndNoOther) {
  Content::Define("Tests/Days/ClearOrFresh", "{type: Day, weatherOptions: [Clear, Fresh]}");
  const Ref<Day> day = Content::Load<Day>("Tests/Days/ClearOrFresh");
  int clear = 0;
  for (int roll = 0; roll < 2000; ++roll) {
    const BlenderState::Weather weather = day->GetRandomWeatherOption();
    ASSERT_TRUE(weather == BlenderState::Weather::Clear || weather == BlenderState::Weather::Fresh);
    clear += weather == BlenderState::Weather::Clear;
  }
  EXPECT_NEAR(clear, 1000, 120);
}

// A kind of day travels to the client as its list and its place there. The clock's lists are searched before the
// biome's, and the biome's red moons before its nights of rest. A kind found nowhere, or only at a place that a byte
// cannot hold, is logged and travels as no list.
TEST(DayCodes, NameTheFirstListAndPlaceThatHoldTheDayAndLeadBackToIt) {
  LittleWorld world;
  Director& clock = *Managers::Inst()->director;
  BiomeData& biome = *BiomeData::Current();
  const auto dayOf = [](std::string_view name) {
    const std::string path = "Tests/Days/" + std::string(name);
    Content::Define(path, "{type: Day, weatherOptions: [Clear]}");
    return Content::Load<Day>(path);
  };
  const Ref<Day> filler = dayOf("Filler"), twice = dayOf("Twice"), rest = dayOf("Rest"), first = dayOf("First"),
                 moon = dayOf("Moon"), stray = dayOf("Stray"), far = dayOf("Far");
  auto lists = std::tie(clock.regularDays, clock.bossDays, clock.recoveryDays, clock.firstDays, biome.regularDays,
                        biome.bossDays, biome.recoveryDays);
  const auto authored = std::tuple(clock.regularDays, clock.bossDays, clock.recoveryDays, clock.firstDays,
                                   biome.regularDays, biome.bossDays, biome.recoveryDays);
  lists = std::tuple(std::vector{filler, filler, filler, twice}, std::vector<Ref<Day>>{}, std::vector<Ref<Day>>{},
                     std::vector{first}, std::vector<Ref<Day>>{}, std::vector{twice, moon},
                     std::vector{filler, filler, rest});
  clock.regularDays.resize(300, filler);
  clock.regularDays.at(256) = far;

  for (const auto [day, type, index] :
       {std::tuple{twice, 0, 3}, std::tuple{rest, 5, 2}, std::tuple{first, 3, 0}, std::tuple{moon, 6, 1}}) {
    SCOPED_TRACE(day->name());
    const DayLookup code = ManagerExtraction::DayToLookupIndeces(clock, day);
    EXPECT_EQ(code.type, type);
    EXPECT_EQ(code.index, index);
    EXPECT_EQ(ManagerExtraction::LookupIndecesToDay(clock, code), day);
  }
  for (const Ref<Day>& lost : {stray, far}) {
    SCOPED_TRACE(lost->name());
    const LogCapture log;
    const DayLookup code = ManagerExtraction::DayToLookupIndeces(clock, lost);
    EXPECT_EQ(code.type, 255);
    EXPECT_EQ(code.index, 255);
    EXPECT_TRUE(log.Contains("Couldn't find day"));
  }
  {
    const LogCapture log;
    EXPECT_FALSE(ManagerExtraction::LookupIndecesToDay(clock, {7, 0}));
    EXPECT_TRUE(log.Contains("Couldn't resolve invalid day lookup indeces 7/0"));
  }
  lists = authored;
}

}  // namespace
