#pragma once

#include "engine/engine.h"
#include "realm/season.h"

class TimesOfDay;
class Wave;
class WaveProfile;
enum class WaveType;

enum class DayType { firstDay = 0, firstDayOfSeason = 1, recoveryDay = 2, normalDay = 3, bossDay = 4 };

// Within each of these records, days count from the record's own first day.

/// Some ordinary nights, a red moon, and a night of rest.
struct CycleData {
  int TotalNumDays() const { return numRegularDays + numBossDays + numRecoveryDays; }
  DayType GetDayType(int day) const;

  Ref<TimesOfDay> timesOfDay;
  int numRegularDays = 5;
  int numBossDays = 1;
  int numRecoveryDays = 1;
};

struct SeasonData {
  /// A fresh season: one default cycle.
  void Init();
  int TotalNumDays() const;
  /// Null past the last cycle.
  const CycleData* GetCycleForDay(int day, int& start) const;

  Season season = Season::Spring;
  int numCycles = 1;
  std::vector<CycleData> cycleData;
  Ref<WaveProfile> waveProfile;
};

/// A year begins with spring.
struct YearData {
  /// A fresh year: its four seasons, each with one default cycle.
  void Init();
  int TotalNumDays() const;
  /// Null past the end of winter.
  const SeasonData* GetSeasonForDate(int day, int& start) const;

  SeasonData summerData{Season::Summer};
  SeasonData autumnData{Season::Autumn};
  SeasonData winterData{Season::Winter};
  SeasonData springData{Season::Spring};
};

/// The calendar of a land. It begins on day 0 of the reign, and its last year repeats for ever.
class LandData : public Asset {
 public:
  const YearData& GetYearDataForDay(int day, int& yearStart) const;
  const SeasonData& GetSeasonForDay(int day, int& seasonStart) const;
  const SeasonData& GetSeasonForDay(int day) const;
  const CycleData& GetCycleForDay(int day, int& cycleStart) const;
  const CycleData& GetCycleForDay(int day) const;
  DayType GetDayTypeForDay(int day) const;
  Ref<Wave> GetWaveforDay(int day, WaveType waveType) const;
  /// The day, folded back into the years that are listed.
  int GetAdjustedYearDay(int day) const;

  /// An empty calendar gets one fresh year. Refuses a calendar in which some day could not be found.
  void OnLoaded() override;

  std::vector<YearData> yearData;
};
