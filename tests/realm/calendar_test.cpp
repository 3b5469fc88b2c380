#include "realm/clock/day.h"
#include "realm/clock/land_data.h"
#include "support/testing.h"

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

}  // namespace
