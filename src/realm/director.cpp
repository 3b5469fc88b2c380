/*
 * Runs the game clock and what hangs on it: the day count, the seasons, the moon phases, the
 * in-game timers and the clock's save record. Each frame OnUpdate moves the time, on the host by
 * AdvanceClock and on a client by FollowHostTime, then announces a new phase, updates the sky,
 * flips the day and works the schedule. The host's day count lives in the campaign save, one lower
 * than the number used here, while a client keeps its own copy. Seasons, day types and waves are
 * looked up by that count in the current land's data.
 */
#include "realm/director.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "enemies/waves/enemy_manager.h"
#include "enemies/waves/wave.h"
#include "flow/game.h"
#include "platform/stats/stats.h"
#include "presentation/sky/celestial_body.h"
#include "presentation/sky/constellation.h"
#include "presentation/weather/snow.h"
#include "realm/clock/day.h"
#include "realm/clock/times_of_day.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "world/cave/cave_helper.h"
#include "world/level/level_config.h"

// The clock's record in a save, filled by RetrieveData and read back by ApplyData.
struct DirectorData {
  float currentTime = 0.f;
  float clockSpeedModifier = 1.f;
  // ApplyData skips a value of 0 or less, since OnLevelLoaded divides by it.
  float secondsPerInGameHour = 0.f;
  int lastDayAdded = 0;
  int lastNewYearDay = 0;  ///< Always 0.
  bool expoCycleAdded = false;
  int landedOnIslandCampaignDay = 0;  ///< Always 0.
  int daysInReign = 0;                ///< Only written.
  int startDay = 0;
  int firstVisitInReign = 0;
  int landedOnIslandDay = 0;
  // ApplyData takes the other fields only if this equals the reign in the loaded island save.
  int lastReignNum = 0;
  int islandDays = 0;
  std::vector<DirectorEvent> events;
};

REFLECT(DirectorData) {
  FIELD(currentTime);
  FIELD(clockSpeedModifier);
  FIELD(secondsPerInGameHour);
  FIELD(lastDayAdded);
  FIELD(lastNewYearDay);
  FIELD(expoCycleAdded);
  FIELD(landedOnIslandCampaignDay);
  FIELD(daysInReign);
  FIELD(startDay);
  FIELD(firstVisitInReign);
  FIELD(landedOnIslandDay);
  FIELD(lastReignNum);
  FIELD(islandDays);
  FIELD(events);
}

REFLECT(Director, Manager) {
  FIELD(clockSpeedModifier);
  FIELD(secondsPerInGameHour);
  FIELD(dayStartsAt).With(TimeOfDayAttribute());
  FIELD(pauseRedMoonDayStartsAtOffset);
  FIELD(waveAtCastle);
  FIELD(rampupCurve);
  FIELD(firstDay);
  FIELD(regularDays);
  FIELD(bossDays);
  FIELD(recoveryDays);
  FIELD(forceDay);
  FIELD(doExpoRun);
  FIELD(startGameInAutumn);
  FIELD(overrideBlenderStatesToWinter);
  FIELD(_timesOfDay);
}

namespace {

constexpr float kMidDay = 12.f;

// The curve in the wave that gives the number of this enemy by day, or null for a type without
// one. The pointer leads into the wave, so it must not outlive it.
const Curve* CountCurveOf(const Wave& wave, EnemyType type) {
  switch (type) {
    case EnemyType::TrollWeak:
    case EnemyType::TrollMedium: return &wave.numTrolls;
    case EnemyType::ToughTroll: return &wave.numToughTrolls;
    case EnemyType::Squid: return &wave.numSquids;
    case EnemyType::Boss: return &wave.numBosses;
    case EnemyType::KillerBoss: return &wave.numKillerBosses;
    case EnemyType::Stealer: return &wave.numStealers;
    case EnemyType::BossWithStealer: return &wave.numBossWithStealers;
    case EnemyType::GauntletBoss: return &wave.numGauntletBosses;
    case EnemyType::Crusher: return &wave.numCrushers;
    default: return nullptr;
  }
}

}  // namespace

const LandData& Director::land() { return *Managers::Inst()->game->currentLevelConfig->landCycleData; }

void Director::Init() {
  _events.clear();
  _lastDayAdded = -1;
  _islandDays = 1;
  _startDay = CampaignSaveData::current() ? CampaignSaveData::current()->totalGameDays : 0;
  _currentTime = dayStartsAt;
  // With Night as the last phase, the first update announces the present phase only if it is
  // another one.
  lastDayPhaseTriggered = DayPhase::Night;
  _currentSeason = Season::Spring;
  pauseRedMoonAt = dayStartsAt + pauseRedMoonDayStartsAtOffset;
  firstDays = {firstDay};
  if (GlobalSaveData* global = GlobalSaveData::loaded()) {
    for (const auto& timer : global->persistentInGameTimers) {
      // The timer object is shared with the global save, so the hours added by UpdateTimers reach
      // the save as well. A timer already running under the same action id is kept, because Init
      // also runs on resets.
      if (!inGameTimers.contains(timer->actionId)) inGameTimers[timer->actionId] = timer;
    }
  }
  RegisterStaticCalls();
}

void Director::OnLevelLoaded() {
  playing = true;
  // At 10 seconds to the hour this is 0.1, so a 24-hour day lasts 240 seconds at modifier 1. The
  // setting must not be 0.
  _gameHoursPerSecond = 1.f / secondsPerInGameHour;
  ForceUpdateSeason();
  InitConstellations();
}

void Director::OnClientHasCaughtUp() {
  ForceUpdateSeason();
  InitConstellations();
}

void Director::InitConstellations() {
  for (const Ref<IConstellation>& constellation : _activeConstellations) constellation->Init();
}

void Director::OnEnable() {
  if (const Ref<EnemyManager> enemies = Managers::Inst()->enemies) {
    enemies->OnPauseTime.Subscribe(this, &Director::PauseTime);
    enemies->OnResumeTime.Subscribe(this, &Director::ResumeTime);
  }
}

void Director::OnDisable() {
  if (const Ref<EnemyManager> enemies = Managers::Inst()->enemies) {
    enemies->OnPauseTime.UnsubscribeAll(this);
    enemies->OnResumeTime.UnsubscribeAll(this);
  }
}

// ---- The time of day

void Director::OnUpdate() {
  if (!playing) return;
  if (HasAuth()) {
    AdvanceClock();
  } else {
    FollowHostTime();
  }
  SendDayPhaseChangeEvent();
  UpdateSky();
  if (_currentTime >= HoursPerDay) FlipDay();
  UpdateSchedule();
}

void Director::AdvanceClock() {
  const float hours = Time::deltaTime() * clockSpeedModifier * _gameHoursPerSecond;
  _currentTime += hours;
  // Sent before FlipDay takes a day off, so that the client gets the hour past midnight and can
  // flip its own day.
  SendCurrentTime(_currentTime);
  // Timers count only the hours that pass here: they stand still while the clock is paused, and
  // AdvanceTime and AdvanceTimeTo do not move them.
  UpdateTimers(hours);
}

void Director::SendDayPhaseChangeEvent() {
  const DayPhase phase = _timesOfDay->GetDayPhase(_currentTime);
  // The new phase is stored as the old one is compared, so a change is announced once. A skip over
  // several phases announces only the one it lands in.
  if (std::exchange(lastDayPhaseTriggered, phase) != phase) OnDayPhaseChange(phase);
}

void Director::UpdateSky() {
  // The hour is tested first, so the flag is not used up before midday; FlipDay clears it for the
  // next day.
  if (_currentTime >= kMidDay && !std::exchange(_hasSentMidDayEvent, true)) {
    for (const Ref<IConstellation>& constellation : _activeConstellations) constellation->UpdateOnMidDay();
  }
  if (_currentTime >= _timesOfDay->eveningStart && std::exchange(_changeMoon, false)) UpdateCelestials();
}

void Director::UpdateCelestials() {
  for (const Ref<CelestialBody>& moon : lunarCelestialBodies) {
    if (moon) moon->IncrementMoonPhase();
  }
}

// The day count goes up first, because the season is looked up from it, and OnDayFlip comes after
// both so that listeners see the new day.
void Director::FlipDay() {
  ++_islandDays;
  SetTotalDaysInReign(TotalDaysInReign() + 1);
  // Subtracting keeps the part of an hour past midnight: 24.1 becomes 0.1.
  _currentTime -= HoursPerDay;
  _changeMoon = true;
  SetCurrentSeason(GetSeasonFromDay(TotalDaysInReign()));
  OnDayFlip();

  const Ref<Stats> stats = Managers::Inst()->stats;
  stats->SetStat(Stat::Day, static_cast<float>(_islandDays));
  stats->SetStat(Stat::TotalDays, static_cast<float>(TotalDaysInReign()));
  stats->Increment(Stat::DaysSinceLand);
  _hasSentMidDayEvent = false;
}

// This night spans midnight, hence the "or". With the default hours 23.6 and 4.9 are night, but 22
// is not, as the sky is still changing until 23.5.
bool Director::IsNight() const { return _currentTime > _timesOfDay->nightEnd || _currentTime < _timesOfDay->dawnStart; }

// There is one saved speed, so a pause has to be resumed before the next one.
void Director::PauseTime() { _oldClockSpeedMod = std::exchange(clockSpeedModifier, 0.f); }

void Director::AdvanceTimeTo(float time, bool canSkipDays) {
  // From 22, a skip to 5 sets the clock to 29, and the next update flips the day and leaves 5.
  // Without canSkipDays the clock goes back to 5 on the same day.
  _currentTime = canSkipDays && time < _currentTime ? time + HoursPerDay : time;
}

// ---- Days

int Director::TotalDaysInReign() const {
  if (!HasAuth()) return _networkDaysInReign;
  const CampaignSaveData* campaign = CampaignSaveData::current();
  // The save counts from 0 and the reign from 1, so 4 in the save is day 5. Without a campaign the
  // day is 0.
  return campaign ? campaign->totalGameDays + 1 : 0;
}

void Director::SetTotalDaysInReign(int days) {
  if (!HasAuth()) {
    _networkDaysInReign = days;
  } else if (CampaignSaveData* campaign = CampaignSaveData::current()) {
    // Takes off the 1 that TotalDaysInReign adds; the two must change together.
    campaign->SetTotalGameDays(days - 1);
  }
}

void Director::SetIslandLandDate() {
  _events.clear();
  // The last covered day becomes yesterday, so today is the next to be scheduled.
  ResetLastDayAdded();
  _landedOnIslandDay = _islandDays;
}

void Director::ResetDayCount() {
  Init();
  // Overrides the start day that Init has just taken from the campaign.
  _startDay = 0;
  _landedOnIslandDay = 0;
  CurrentSeasonStartDay = 0;
  for (const Ref<Snow>& snow : Scenes::FindComponents<Snow>()) Pool::Despawn(snow->object());
}

// ---- Seasons

void Director::SetCurrentSeason(Season season) {
  // A start day of -1 lets a call with the same season through, so that the start is worked out
  // again without the season changing.
  if (season == _currentSeason && CurrentSeasonStartDay != -1) return;
  CurrentSeasonStartDay = GetSeasonStartDay(season);
  if (season == _currentSeason) return;
  UpdatePreviousSeason();
  // Raised while CurrentSeason still answers Winter; PreviousSeason and the start day are already
  // updated.
  if (_currentSeason == Season::Winter) OnWinterEnd();
  _currentSeason = season;
}

// One season's length back from today.
void Director::UpdatePreviousSeason() {
  const int today = TotalDaysInReign();
  int start = 0;
  // The length is that of the present season. If it has 16 days, day 17 looks back at day 1, and
  // day 5 would fall below 0 and is held there.
  const int length = land().GetSeasonForDay(today, start).TotalNumDays();
  PreviousSeason = GetSeasonFromDay(std::max(today - length, 0));
}

void Director::ForceUpdateSeason() {
  SetCurrentSeason(GetSeasonFromDay(TotalDaysInReign()));
  _timesOfDay = GetTimesOfDayForDay(TotalDaysInReign());
}

// Starts with the season that holds today, so the present season gives a start that may lie in the
// past. For others it steps from season to season until one matches, and throws if none does.
int Director::GetSeasonStartDay(Season season) const {
  // The last year repeats, so a season that has not come after one more year than is listed never will.
  constexpr int kSeasonsPerYear = 4;
  // With 3 years listed, at most 16 seasons are looked at.
  const int seasonsToSearch = kSeasonsPerYear * (static_cast<int>(land().yearData.size()) + 1);
  int day = TotalDaysInReign();
  for (int searched = 0; searched < seasonsToSearch; ++searched) {
    int start = 0;
    const SeasonData& found = land().GetSeasonForDay(day, start);
    if (found.season == season) return start;
    // The first day after the season just looked at.
    day = start + found.TotalNumDays();
  }
  throw TracedError(Format("{0} never comes in this land", season));
}

float Director::GetSeasonTransitionPercentage(Season season) {
  const Ref<Game> game = Managers::Inst()->game;
  if (!game || !game->currentLevelConfig || season != _currentSeason || CurrentSeasonStartDay < 0) return 0.f;
  const auto start = static_cast<float>(CurrentSeasonStartDay);
  // Day 10 at noon is 10.5. For a season that began on day 10 and takes 2 days to change, the
  // result is 0.25.
  const float now = static_cast<float>(TotalDaysInReign()) + _currentTime / HoursPerDay;
  // The result is also kept for readers of the array; the early return above leaves the stored
  // value as it was.
  return lastSeasonTransitionPercentages.at(ToBits(season)) =
             Mathf::InverseLerp(start, start + game->currentLevelConfig->seasonChangeDays, now);
}

// ---- Waves

float Director::GetWaveRampupMultiplier(int day) const {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  const bool isVeryFirstIsland = campaign && campaign->currentLand == 0 && campaign->reign == 0;
  // A factor of 1 leaves the waves as they are: on the very first island, before a first visit is
  // recorded, or without a curve.
  if (isVeryFirstIsland || _firstVisitInReign < 0 || rampupCurve.keys.empty()) return 1.f;
  // The curve counts only before its last key. If that stands at day 10, day 9 is read from the
  // curve and day 10 gives 1.
  return static_cast<float>(day) < rampupCurve.keys.back().time ? rampupCurve.Evaluate(static_cast<float>(day)) : 1.f;
}

// Null if the season has no wave profile; any day that is neither a boss nor a recovery day gets
// the regular wave.
Ref<Wave> Director::WaveOfDay(int day) const {
  const Ref<WaveProfile> profile = GetWaveProfileForDay(day);
  if (!profile) return nullptr;
  const DayType type = GetDay(day);
  return type == DayType::bossDay       ? profile->bossWave
         : type == DayType::recoveryDay ? profile->recoveryWave
                                        : profile->regularWave;
}

// Reads the wave's own count curve for that day, without the ramp-up factor. No wave, or no curve
// for the type, means no spawn.
bool Director::HasEnemySpawn(int day, EnemyType enemyType) const {
  const Ref<Wave> wave = WaveOfDay(day);
  const Curve* count = wave ? CountCurveOf(*wave, enemyType) : nullptr;
  return count && count->Evaluate(static_cast<float>(day)) > 0.f;
}

// ---- Timers

std::function<void()> Director::GetTimerActionById(int id) const {
  switch (id) {
    case DominionTimerActions::DECREMENT_CLIFF_PORTAL_STAT_ID:
      return [] { Managers::Inst()->caveHelper->DecrementCliffPortalStat(); };
    case DominionTimerActions::RESET_SAIL_AWAY_STAT_ID: return [] { Managers::Inst()->dominion->ResetSailAwayStats(); };
    // An unknown id gives an empty function, which UpdateTimers tests for before calling.
    default: return {};
  }
}

// At most one expires in a frame; those after it wait for the next.
void Director::UpdateTimers(float hours) {
  for (auto& entry : inGameTimers) {
    entry.second->curTime += hours;
    if (entry.second->curTime < entry.second->duration) continue;

    // This copy keeps the timer alive while the save and the map both drop it below.
    const std::shared_ptr<DominionTimer> timer = entry.second;
    if (const auto action = GetTimerActionById(timer->actionId)) action();
    Log::Info("Timer Window Done, the Length was {0}", timer->duration);
    if (GlobalSaveData* global = GlobalSaveData::loaded()) std::erase(global->persistentInGameTimers, timer);
    inGameTimers.erase(timer->actionId);
    // The loop must end here, because the entry it stands on has just been erased.
    return;
  }
}

// ---- The save

SavedRecord Director::RetrieveData() {
  // Needs a loaded island save, whose reign marks the record. Fields not named here keep their
  // defaults.
  return DirectorData{
      .currentTime = _currentTime,
      .clockSpeedModifier = clockSpeedModifier,
      .secondsPerInGameHour = secondsPerInGameHour,
      .lastDayAdded = _lastDayAdded,
      .expoCycleAdded = _expoCycleAdded,
      .daysInReign = TotalDaysInReign(),
      .startDay = _startDay,
      .firstVisitInReign = _firstVisitInReign,
      .landedOnIslandDay = _landedOnIslandDay,
      .lastReignNum = IslandSaveData::loaded()->lastPlayedReign,
      .islandDays = _islandDays,
      .events = _events,
  };
}

void Director::ApplyData(const SavedRecord& record) {
  auto data = record.As<DirectorData>();
  // Resets first, so a record from another reign leaves a fresh clock and an empty queue.
  ResetDayCount();
  if (data.lastReignNum == IslandSaveData::loaded()->lastPlayedReign) {
    _currentTime = data.currentTime;
    clockSpeedModifier = data.clockSpeedModifier;
    if (data.secondsPerInGameHour > 0.f) secondsPerInGameHour = data.secondsPerInGameHour;
    _startDay = data.startDay;
    _landedOnIslandDay = data.landedOnIslandDay;
    _firstVisitInReign = data.firstVisitInReign;
    _islandDays = data.islandDays;
    // Days gone by are not scheduled again: with 9 saved and today day 12, this becomes 11 and day
    // 12 is next.
    _lastDayAdded = std::max(data.lastDayAdded, TotalDaysInReign() - 1);
    _lastNewYearDay = data.lastNewYearDay;
    _expoCycleAdded = data.expoCycleAdded;
    _events = std::move(data.events);
    _needsSort = true;
  }
  // Makes SetCurrentSeason work out the start day even if the season is still Spring, as Init left
  // it.
  CurrentSeasonStartDay = -1;
  ForceUpdateSeason();
  // A start day later than today would make the time since then negative.
  _startDay = std::min(_startDay, TotalDaysInReign());
}
