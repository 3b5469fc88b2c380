/*
 * Finds the year, season, cycle and kind of day for any day of the reign. Each level walks its
 * parts in order, adding up their lengths until the day falls inside one, and reports where that
 * part starts. LandData turns those local starts into days of the reign. OnLoaded enforces the
 * conditions that let the lookups use their results without null checks.
 */
#include "realm/clock/land_data.h"

#include "enemies/waves/wave.h"
#include "realm/clock/times_of_day.h"

ENUM_NAMES(DayType, firstDay, firstDayOfSeason, recoveryDay, normalDay, bossDay);

REFLECT(CycleData) {
  FIELD(timesOfDay);
  FIELD(numRegularDays);
  FIELD(numBossDays);
  FIELD(numRecoveryDays);
}

REFLECT(SeasonData) {
  FIELD(season);
  FIELD(numCycles);
  FIELD(cycleData);
  FIELD(waveProfile);
}

REFLECT(YearData) {
  FIELD(summerData);
  FIELD(autumnData);
  FIELD(winterData);
  FIELD(springData);
}

REFLECT(LandData, Asset) { FIELD(yearData); }

namespace {

// This array sets the order of the calendar, since YearData declares its seasons in another one.
// The pointers lead into the given year and are valid only as long as it is.
std::array<const SeasonData*, 4> SeasonsInOrder(const YearData& year) {
  return {&year.springData, &year.summerData, &year.autumnData, &year.winterData};
}

}  // namespace

// With the default 5, 1 and 1 days, days 0 to 4 are normal, 5 is the boss day and 6 is recovery. A
// day past the end counts as normal.
DayType CycleData::GetDayType(int day) const {
  if (day < 0) return DayType::recoveryDay;
  if (day < numRegularDays) return DayType::normalDay;
  if (day < numRegularDays + numBossDays) return DayType::bossDay;
  return day < TotalNumDays() ? DayType::recoveryDay : DayType::normalDay;
}

void SeasonData::Init() { cycleData.assign(1, CycleData{}); }

int SeasonData::TotalNumDays() const {
  int days = 0;
  for (const CycleData& cycle : cycleData) days += cycle.TotalNumDays();
  return days;
}

// With two cycles of 7 days, day 9 is in the second and start becomes 7. A cycle without days can
// never match and is passed over. When null is returned, start holds the total length.
const CycleData* SeasonData::GetCycleForDay(int day, int& start) const {
  start = 0;
  for (const CycleData& cycle : cycleData) {
    if (day < start + cycle.TotalNumDays()) return &cycle;
    start += cycle.TotalNumDays();
  }
  return nullptr;
}

void YearData::Init() {
  for (auto [data, season] : {std::pair{&springData, Season::Spring}, std::pair{&summerData, Season::Summer},
                              std::pair{&autumnData, Season::Autumn}, std::pair{&winterData, Season::Winter}}) {
    *data = SeasonData{.season = season};
    data->Init();
  }
}

int YearData::TotalNumDays() const {
  int days = 0;
  for (const SeasonData* season : SeasonsInOrder(*this)) days += season->TotalNumDays();
  return days;
}

const SeasonData* YearData::GetSeasonForDate(int day, int& start) const {
  start = 0;
  for (const SeasonData* season : SeasonsInOrder(*this)) {
    if (day < start + season->TotalNumDays()) return season;
    start += season->TotalNumDays();
  }
  return nullptr;
}

void LandData::OnLoaded() {
  if (yearData.empty()) yearData.emplace_back().Init();
  for (const YearData& year : yearData) {
    for (const SeasonData* season : SeasonsInOrder(year)) {
      for (const CycleData& cycle : season->cycleData) {
        // A negative count would make the running starts go backwards, and the searches depend on
        // them never falling.
        if (std::min({cycle.numRegularDays, cycle.numBossDays, cycle.numRecoveryDays}) >= 0) continue;
        throw std::invalid_argument("A cycle has a negative number of days");
      }
    }
    // The length of the last year is a divisor in GetYearDataForDay, so it must not be zero.
    if (year.TotalNumDays() == 0) throw std::invalid_argument("A year of the calendar has no days");
  }
}

const YearData& LandData::GetYearDataForDay(int day, int& yearStart) const {
  yearStart = 0;
  for (const YearData& year : yearData) {
    if (day < yearStart + year.TotalNumDays()) return year;
    yearStart += year.TotalNumDays();
  }
  const YearData& lastYear = yearData.at(yearData.size() - 1);
  // Past the list, the last year repeats. With a single year of 28 days, day 60 leaves the loop
  // with yearStart 28; (60 - 28) % 28 is 4, so this repetition began on day 56.
  yearStart = day - (day - yearStart) % lastYear.TotalNumDays();
  return lastYear;
}

int LandData::GetAdjustedYearDay(int day) const {
  int yearStart = 0;
  const YearData& found = GetYearDataForDay(day, yearStart);
  int listedStart = 0;
  // Comparing addresses works because GetYearDataForDay returns a reference into this same vector.
  // With two listed years of 28 days, day 60 is day 4 of a repeated second year and gives 28 + 4 =
  // 32.
  for (const YearData* year = yearData.data(); year != &found; ++year) listedStart += year->TotalNumDays();
  return listedStart + day - yearStart;
}

// The year that holds a day always holds its season and its cycle. Days before the calendar count as day 0.
const SeasonData& LandData::GetSeasonForDay(int day, int& seasonStart) const {
  day = std::max(day, 0);
  int yearStart = 0;
  const YearData& year = GetYearDataForDay(day, yearStart);
  const SeasonData* season = year.GetSeasonForDate(day - yearStart, seasonStart);
  // The year counted from its own first day, so its start is added. In years of 28 days with
  // seasons of 7, day 38 is day 10 of the second year, and its summer starts on 28 + 7 = 35.
  seasonStart += yearStart;
  return *season;
}

const SeasonData& LandData::GetSeasonForDay(int day) const {
  int start = 0;
  return GetSeasonForDay(day, start);
}

const CycleData& LandData::GetCycleForDay(int day, int& cycleStart) const {
  day = std::max(day, 0);
  int seasonStart = 0;
  const SeasonData& season = GetSeasonForDay(day, seasonStart);
  const CycleData* cycle = season.GetCycleForDay(day - seasonStart, cycleStart);
  cycleStart += seasonStart;
  return *cycle;
}

const CycleData& LandData::GetCycleForDay(int day) const {
  int start = 0;
  return GetCycleForDay(day, start);
}

DayType LandData::GetDayTypeForDay(int day) const {
  // Day 1, not day 0, is the first day, and this outranks whatever the calendar says.
  if (day == 1) return DayType::firstDay;
  int cycleStart = 0, seasonStart = 0;
  const CycleData& cycle = GetCycleForDay(day, cycleStart);
  GetSeasonForDay(day, seasonStart);
  const DayType type = cycle.GetDayType(day - cycleStart);
  // A boss day stays one even when it opens a season. A negative day is clamped only inside the
  // lookups, so it is still negative above and comes out as a recovery day.
  return day == seasonStart && type != DayType::bossDay ? DayType::firstDayOfSeason : type;
}

Ref<Wave> LandData::GetWaveforDay(int day, WaveType waveType) const {
  return GetSeasonForDay(day).waveProfile->GetWaveOfType(waveType);
}
