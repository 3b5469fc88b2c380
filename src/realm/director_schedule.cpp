/*
 * Keeps a queue of dated events: where there is authority it is filled a batch of days at a time,
 * and an update works off at most one event from the front. A batch first finds out which kinds of
 * day it needs, picks a Day for each, then turns them one by one into colour changes, waves and
 * music. _lastDayAdded is the shared cursor: AddDay moves it on before dating anything, so code
 * that runs ahead of AddDay dates with _lastDayAdded + 1.
 */
#include "common/scene/managers.h"
#include "common/units/util.h"
#include "enemies/portals/portal.h"
#include "enemies/waves/enemy_manager.h"
#include "enemies/waves/wave.h"
#include "platform/stats/stats.h"
#include "presentation/blend/blender.h"
#include "realm/clock/day.h"
#include "realm/clock/weather_data.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "services/audio/audio_manager.h"
#include "world/biome/biome_data.h"

namespace {

// With _lastDayAdded at 0, day 1 brings in days 1 to 10, and the next batch waits until day 11.
constexpr int kDaysPerBatch = 10;
constexpr int kPossibleDayBufferSize = 100;  ///< Candidates that one pick can weigh.
constexpr float kPortalWarningHours = 6.f;
constexpr float kNoon = 12.f;

}  // namespace

// ---- The queue

void Director::AddEvent(DirectorEvent event) {
  _events.push_back(std::move(event));
  // Sorting waits for UpdateSchedule, so the many additions of a batch cost one sort. It has to
  // run before ExecuteDueEvent, which looks only at the front.
  _needsSort = true;
}

void Director::AddSeasonStartEvent(Season season) { AddEvent(DirectorEvent::StartSeason(_lastDayAdded + 1, season)); }

// Stable, so events with the same date run in the order in which they were added.
void Director::SortEvents() { std::ranges::stable_sort(_events, {}, &DirectorEvent::date); }

void Director::ClearAllEvents(bool resetDay) {
  // AddCycle begins on the day after this one. On day 7 the next batch starts with day 8 if
  // resetDay is set, and with day 9 otherwise.
  _lastDayAdded = TotalDaysInReign() + (resetDay ? 0 : 1);
  _events.clear();
}

void Director::UpdateSchedule() {
  if (HasAuth() && TotalDaysInReign() > _lastDayAdded) {
    AddCycle(_lastDayAdded, kDaysPerBatch);
    _timesOfDay = GetTimesOfDayForDay(TotalDaysInReign());
  }
  if (std::exchange(_needsSort, false)) SortEvents();
  ExecuteDueEvent();
}

// One a frame. It leaves the queue first, since it may add to it.
void Director::ExecuteDueEvent() {
  // Hours counted from day 0, to compare with the events' dates: with 24 hours to a day, day 3 at
  // 6 o'clock is 78.
  const float now = static_cast<float>(TotalDaysInReign()) * HoursPerDay + _currentTime;
  if (_events.empty() || _events.front().date() >= now) return;
  const DirectorEvent event = std::move(_events.front());
  _events.erase(_events.begin());

  // A client has the colours of the past from the host.
  if (!HasAuth() && event.type == DirectorEvent::Type::PushBlenderState && event.endDate() < now) {
    if (Blender::canLog) Blender::Log("Ignoring state: " + event.blenderStateName);
    return;
  }
  // The event gets the real seconds that a game hour takes at the current clock speed: 60 seconds
  // at a modifier of 2 become 30. A modifier of 0 counts as 1, which avoids a division by zero.
  event.Execute(secondsPerInGameHour / (clockSpeedModifier != 0.f ? clockSpeedModifier : 1.f));
}

// ---- Scheduling days

void Director::AddCycle(int lastDay, int count) {
  const int first = lastDay + 1;
  std::vector<DayType> types;
  for (int day = first; day < first + count; ++day) types.push_back(GetDay(day));
  const auto countOf = [&](DayType type) { return static_cast<int>(std::ranges::count(types, type)); };

  const Ref<BiomeData> biome = BiomeData::Current();
  // The first day of a season also draws on the regular picks, so six normal days and one season
  // start need seven. PickDays returns exactly the amount asked for, which keeps the iterators
  // below from running past the end.
  const int regularCount = countOf(DayType::normalDay) + countOf(DayType::firstDayOfSeason);
  const DayList recovery = PickDays(recoveryDays, biome->recoveryDays, countOf(DayType::recoveryDay), first);
  const DayList regular = PickDays(regularDays, biome->regularDays, regularCount, first);
  const DayList boss = PickDays(bossDays, biome->bossDays, countOf(DayType::bossDay), first);

  auto nextRecovery = recovery.begin(), nextRegular = regular.begin(), nextBoss = boss.begin();
  for (const DayType type : types) {
    switch (type) {
      case DayType::firstDay: AddDay(biome->FirstDay() ? biome->FirstDay() : firstDay); break;
      case DayType::firstDayOfSeason: AddFirstDayOfSeason(*nextRegular++, GetSeasonFromDay(_lastDayAdded + 1)); break;
      case DayType::normalDay: AddDay(*nextRegular++); break;
      case DayType::recoveryDay: AddDay(*nextRecovery++); break;
      case DayType::bossDay: AddDay(*nextBoss++); break;
    }
  }
}

/// The days whose music has been heard least, going round again if there are too few.
Director::DayList Director::PickDays(const DayList& options, const DayList& biomeOptions, int amount, int startDay,
                                     Ref<Day> excludeDay) const {
  if (forceDay || amount == 0) return DayList(amount, forceDay);
  const Season season = GetSeasonFromDay(startDay);
  DayList candidates;
  for (const DayList* list : {&options, &biomeOptions}) {
    // A day that stands in both lists becomes two candidates and can come up twice in one round.
    std::ranges::copy_if(*list, std::back_inserter(candidates), [&](const Ref<Day>& day) {
      return day && day != excludeDay && HasAnyFlag(day->seasonOptions, season);
    });
  }
  if (std::ssize(candidates) > kPossibleDayBufferSize) {
    Log::Error("Day {0} has {1} kinds of day to choose from; only the first {2} are taken", startDay, candidates.size(),
               kPossibleDayBufferSize);
    candidates.resize(kPossibleDayBufferSize);
  }
  if (candidates.empty()) {
    Log::Error("There is no day of the kind that day {0} needs in {1}", startDay, season);
    // The fallback still fills the whole amount, because AddCycle takes one entry for each day.
    // Without this return the loop below would never end.
    return DayList(amount, firstDay);
  }

  DayList picks;
  for (;;) {
    Util::Shuffle(candidates);  // decides between equal counts
    std::ranges::sort(candidates, SortMusicDays);
    // A round adds every candidate once, least heard first. Three candidates for seven days grow
    // to 3, 6 and 9 picks, and the last two are cut off.
    picks.insert(picks.end(), candidates.begin(), candidates.end());
    if (std::ssize(picks) >= amount) break;
    Managers::Inst()->audioManager->ShuffleMusicRandomValues();
  }
  picks.resize(amount);
  return picks;
}

/// Queued plays count too, so that days whose music was just scheduled come later in the next batch.
bool Director::SortMusicDays(const Ref<Day>& a, const Ref<Day>& b) {
  // Only the first track stands for a day. A day without music counts as 0 and so ranks with those
  // never heard.
  const auto playCount = [](const Ref<Day>& day) {
    return day->tracks.empty() ? 0 : Managers::Inst()->audioManager->GetPlayCount(day->tracks.front().soundTrack, true);
  };
  return playCount(a) < playCount(b);
}

void Director::AddFirstDayOfSeason(Ref<Day> day, Season season) {
  // Added before AddDay moves the cursor, so the day about to be scheduled is still one ahead.
  AddEvent(DirectorEvent::StartSeason(_lastDayAdded + 1, season));
  if (season == Season::Summer) _lastNewYearDay = _lastDayAdded;
  AddDay(day);
}

void Director::AddDay(Ref<Day> day) {
  ++_lastDayAdded;
  Log::Info("Adding wave for day: {0}", _lastDayAdded);
  const WeatherData weather{_lastDayAdded, day->GetRandomWeatherOption(), GetSeasonFromDay(_lastDayAdded)};
  SendDaySelection(day, weather);
  AddTransitionEvents(weather);
  if (const Ref<Wave> wave = WaveOfDay(_lastDayAdded)) AddWaveEvents(wave, waveAtCastle);
  AddTrackEvents(day);
}

void Director::AddTransitionEvents(const WeatherData& weather) {
  // The override changes only the colours; the weather data keeps its own season.
  const Season season = overrideBlenderStatesToWinter ? Season::Winter : weather.season;
  const TimesOfDay& times = *GetTimesOfDayForDay(weather.dayNum);
  using Part = BlenderState::PartOfDay;
  AddTransitionEvent(weather, Part::Dawn, times.dawnStart, times.dawnEnd, season);
  AddTransitionEvent(weather, Part::Day, times.dayStart, times.dayEnd, season);
  AddTransitionEvent(weather, Part::Evening, times.eveningStart, times.eveningEnd, season);
  AddTransitionEvent(weather, Part::Night, times.nightStart, times.nightEnd, season);
}

void Director::AddTransitionEvent(const WeatherData& weather, BlenderState::PartOfDay partOfDay, float startTime,
                                  float endTime, Season season) {
  const Ref<BlenderState> state =
      Managers::Inst()->blender->GetBlenderWeatherState(weather.weatherType, season, partOfDay);
  if (!state) return Log::Error("There are no colours for a {0} {1} in {2}", weather.weatherType, partOfDay, season);
  AddEvent(DirectorEvent::PushBlenderState(weather.dayNum, startTime, state, endTime - startTime));
}

void Director::AddWaveEvents(Ref<Wave> wave, float timeAtCastle) {
  // Fixes the hour at the castle, not at the portal; ScheduleWaveToday works back from such an
  // hour to the spawn.
  const auto add = [&](Side side) { AddEvent(DirectorEvent::ScheduleWave(_lastDayAdded, side, wave, timeAtCastle)); };
  if (wave->spawnOnBothSides) {
    std::ranges::for_each(BothSides, add);
  } else {
    add(Random::Value() < 0.5f ? Side::Left : Side::Right);
  }
}

void Director::AddTrackEvents(Ref<Day> day) {
  for (const TrackPlay& track : (forceDay ? forceDay : day)->tracks) AddTrackEvent(track);
}

void Director::AddTrackEvent(const TrackPlay& track) {
  float time = track.isRange ? Random::Range(track.anchorTime, track.anchorTimeEnd) : track.anchorTime;
  if (track.playForRedMoon) time = _enemyWaveSpawnTime;
  // The anchor lies some seconds into the track, so the track has to start that much earlier. With
  // 60 seconds to a game hour, an anchor 30 seconds in moves a start at 12 to 11.5.
  time -= track.trackAnchorInSeconds / secondsPerInGameHour;
  if (time < 0.f) time += HoursPerDay;
  // A wave's spawn hour can run past midnight, since ScheduleWaveToday counts on from the same
  // day. 25.5 gives an offset of one day and a start at 1.5.
  const int dayOffset = Mathf::FloorToInt(time / HoursPerDay);
  AddEvent(DirectorEvent::PlayTrack(_lastDayAdded + dayOffset, Util::Time24(time), track.soundTrack));
  if (Managers::InstExists() && Managers::Inst()->audioManager)
    Managers::Inst()->audioManager->AddedDirectorEventForTrack(track.soundTrack);
}

// ---- What the events do

void Director::ScheduleWaveToday(Ref<Wave> wave, Side side, float waveArrivalTime) {
  const int today = TotalDaysInReign();
  const Ref<Portal> portal = Managers::Inst()->dominion->ClosestSpawner(side, true);
  if (!portal) return Log::Warning("There is no portal for the wave of day {0}", today);

  const float travelHours = Managers::Inst()->enemies->GetWaveTravelTime(wave, portal->x(), today);
  // An arrival up to noon means the next morning and is counted on from today: 2 becomes 26. With
  // 5 hours of travel the wave spawns at 21, and its portal opens at 15.
  const float arrival = waveArrivalTime <= kNoon ? waveArrivalTime + HoursPerDay : waveArrivalTime;
  _enemyWaveSpawnTime = arrival - travelHours;
  Log::Info("Wave ({2}) on day {3}  spawn day {5} aiming at {0} takes {4} hours; will spawn at {1}. Day type: {6}",
            Util::TimeToString(Util::Time24(arrival)), Util::TimeToString(_enemyWaveSpawnTime), side, today,
            travelHours, today, GetDay(today));
  AddEvent(DirectorEvent::OpenPortal(today, _enemyWaveSpawnTime - kPortalWarningHours, side));
  AddEvent(DirectorEvent::SpawnWave(today, _enemyWaveSpawnTime, side, wave, today,
                                    CurrentDaysSinceFirstLandingThisReign(), _islandDays));
}

void Director::OnStartSeason(Season season) {
  Managers::Inst()->stats->SetStat(Stat::CurrentSeason, static_cast<float>(ToBits(season)));
  if (season == (startGameInAutumn ? Season::Autumn : Season::Summer)) ++_currentYear;
}
