#pragma once

#include "common/scene/manager.h"
#include "net/crpc_data.h"
#include "presentation/blend/blender_state.h"
#include "realm/clock/director_event.h"
#include "realm/clock/dominion_timer.h"
#include "realm/clock/land_data.h"
#include "realm/clock/times_of_day.h"
#include "saves/persistent.h"

class CelestialBody;
class Day;
class IConstellation;
enum class EnemyType;
struct DominionDateTime;
struct MusicTrackData;
struct TrackPlay;
struct WeatherData;

/// The game clock. It keeps the time of day, the days and the seasons, and works through a queue of events: the colours
/// of the sky, the music, and each night's wave. The host schedules these in batches of ten days; a client follows the
/// host's time, and is told of everything but the waves.
///
/// Times are in game hours. The days of a reign count from 1.
class Director : public Manager, public Persistent::IBehaviour {
  REFLECTED

 public:
  /// Also runs whenever the clock is reset or loaded.
  void Init() override;
  void OnLevelLoaded() override;
  void OnClientHasCaughtUp();

  Event<> OnDayFlip;
  Event<DayPhase> OnDayPhaseChange;
  Event<> OnWinterEnd;
  Event<> OnIslandDayUpdatedFromNetwork;

  // ---- The time of day

  float currentTime() const { return _currentTime; }
  Ref<TimesOfDay> CurrentTimesOfDay() const { return _timesOfDay; }
  bool IsNight() const;
  Vector2 orbitCenter() const { return _timesOfDay->orbitCenter; }
  Vector2 orbitScale() const { return _timesOfDay->orbitScale; }

  void PauseTime();
  void ResumeTime() { clockSpeedModifier = _oldClockSpeedMod; }
  /// The day flips at most once a frame.
  void AdvanceTime(float hours) { _currentTime += hours; }
  /// With `canSkipDays`, an hour that has passed means tomorrow's.
  void AdvanceTimeTo(float time, bool canSkipDays = false);

  bool playing = false;  ///< The clock runs only while this is set.

  // ---- Days

  int TotalDaysInReign() const;
  void SetTotalDaysInReign(int days);
  int CurrentSchedulerDay() const { return TotalDaysInReign(); }
  int CurrentSeasonDay() const { return TotalDaysInReign(); }
  int CurrentDayForSpawning() const { return TotalDaysInReign(); }
  int CurrentIslandDays() const { return _islandDays; }
  int CurrentDaysSinceFirstLandingThisReign() const { return TotalDaysInReign() - _firstVisitInReign; }
  /// The campaign day of the first landing here in this reign, and the island day of the last landing; -1 before any.
  int firstVisitInReign() const { return _firstVisitInReign; }
  int landedOnIslandDay() const { return _landedOnIslandDay; }
  int AdjustDayForYearlyCycle(int day) const { return _lastNewYearDay < 1 ? day : day % _lastNewYearDay; }

  void SetIslandLandCampaignDate(int day) { _firstVisitInReign = day; }
  /// The monarch has just landed: the schedule starts anew from today.
  void SetIslandLandDate();
  void ResetLastDayAdded() { _lastDayAdded = TotalDaysInReign() - 1; }
  void ResetDayCount();

  // ---- The calendar of the current land

  Season CurrentSeason() const { return _currentSeason; }
  void SetCurrentSeason(Season season);
  void ForceUpdateSeason();
  Season GetSeasonFromDay(int day) const { return land().GetSeasonForDay(day).season; }
  Season GetNextDaySeason() const { return GetSeasonFromDay(TotalDaysInReign() + 1); }
  /// Of the present season, or else of the next time that it comes.
  int GetSeasonStartDay(Season season) const;
  /// 0 to 1 over the first days of the present season; 0 for any other.
  float GetSeasonTransitionPercentage(Season season);
  Ref<TimesOfDay> GetTimesOfDayForDay(int day) const { return land().GetCycleForDay(day).timesOfDay; }
  Ref<WaveProfile> GetWaveProfileForDay(int day) const { return land().GetSeasonForDay(day).waveProfile; }
  DayType GetDay(int day) const { return land().GetDayTypeForDay(day); }
  /// Eases the waves in after a landing.
  float GetWaveRampupMultiplier(int day) const;
  bool HasEnemySpawn(int day, EnemyType enemyType) const;

  Season PreviousSeason{};
  int CurrentSeasonStartDay = 0;                           ///< -1 has it worked out anew.
  std::array<float, 9> lastSeasonTransitionPercentages{};  ///< By the season's value.

  // ---- The sky

  void SubscribeConstellation(Ref<IConstellation> constellation) { _activeConstellations.push_back(constellation); }
  void UnsubscribeConstellation(Ref<IConstellation> constellation) { std::erase(_activeConstellations, constellation); }
  void UpdateCelestials();

  std::vector<Ref<CelestialBody>> lunarCelestialBodies;  ///< Moons enter themselves.

  // ---- Timers. Start one with DominionTimer::CreateInGameTimer.

  std::function<void()> GetTimerActionById(int id) const;

  OrderedMap<int, std::shared_ptr<DominionTimer>> inGameTimers;  ///< By action id.

  // ---- The schedule (director_schedule.cpp)

  const std::vector<DirectorEvent>& events() const { return _events; }
  std::string nextEventName() const { return _events.empty() ? "None" : _events.front().ToString(); }
  void AddEvent(DirectorEvent event);
  /// Starts the season on the day after the last one scheduled.
  void AddSeasonStartEvent(Season season);
  /// The schedule starts anew with tomorrow or, without `resetDay`, the day after.
  void ClearAllEvents(bool resetDay);

  // For the events.
  /// Queues the opening of a portal and the wave, so that the wave reaches the castle at that hour.
  void ScheduleWaveToday(Ref<Wave> wave, Side side, float waveArrivalTime);
  void OnStartSeason(Season season);

  // ---- Co-op (director_network.cpp)

  DominionDateTime ExtractDateTime() const;
  std::vector<DominionDateTime> ExtractIslandDateTimes() const;
  std::vector<WeatherData> ExtractQueuedWeatherEvents() const;
  std::vector<MusicTrackData> ExtractQueuedTrackEvents() const;
  void UpdateDateTimeFromNetwork(const DominionDateTime& dateTime);
  void UpdateIslandDateFromNetwork(const std::vector<DominionDateTime>& dateTimes);
  void CatchupQueuedWeatherState(const WeatherData& weather);
  void CatchupQueuedMusicState(const MusicTrackData& track);

  /// Points the client's camera at a networked object, or back at its monarch.
  static void SendCameraTargetOverride(Ref<SceneObject> target, CRPCType kind);
  static void SendCameraTargetOverride(const CRPCHeaderRef& header);
  static void SendCameraTargetOverride(CRPCType kind, int id);
  static void SendClearCameraTargetOverride();

  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  // ---- Settings

  float clockSpeedModifier = 1.f;  ///< 0 stops the clock.
  float secondsPerInGameHour = 10.f;
  float dayStartsAt = 4.f;  ///< Where a fresh clock stands.
  float pauseRedMoonDayStartsAtOffset = -2.f;
  float pauseRedMoonAt = 0.f;  ///< The sum of the two above.
  float waveAtCastle = 0.f;    ///< When a night's wave should arrive; 12 or less is after midnight.
  Curve rampupCurve;
  Ref<Day> firstDay;
  std::vector<Ref<Day>> firstDays;  ///< Holds only `firstDay`.
  std::vector<Ref<Day>> regularDays, bossDays, recoveryDays;
  Ref<Day> forceDay;  ///< For trying a day out: every pick is this one.
  bool doExpoRun = false;
  bool startGameInAutumn = false;  ///< Years count from autumn instead of summer.
  bool overrideBlenderStatesToWinter = false;

 private:
  using DayList = std::vector<Ref<Day>>;

  static const LandData& land();
  void InitConstellations();
  void AdvanceClock();
  void UpdateTimers(float hours);
  void SendDayPhaseChangeEvent();
  void UpdateSky();
  void FlipDay();
  void UpdatePreviousSeason();
  Ref<Wave> WaveOfDay(int day) const;

  void UpdateSchedule();
  void SortEvents();
  void ExecuteDueEvent();
  void AddCycle(int lastDay, int count);
  DayList PickDays(const DayList& options, const DayList& biomeOptions, int amount, int startDay,
                   Ref<Day> excludeDay = nullptr) const;
  /// Whether `a` comes before `b`: the day whose first track has been heard, or queued, less often.
  static bool SortMusicDays(const Ref<Day>& a, const Ref<Day>& b);
  void AddFirstDayOfSeason(Ref<Day> day, Season season);
  void AddDay(Ref<Day> day);
  /// The four colour transitions of a day.
  void AddTransitionEvents(const WeatherData& weather);
  void AddTransitionEvent(const WeatherData& weather, BlenderState::PartOfDay partOfDay, float startTime, float endTime,
                          Season season);
  void AddWaveEvents(Ref<Wave> wave, float timeAtCastle);
  void AddTrackEvents(Ref<Day> day);
  void AddTrackEvent(const TrackPlay& track);

  void RegisterStaticCalls();
  void SendCurrentTime(float time);
  void RecvHostTime(float time);
  void FollowHostTime();
  void SendDaySelection(Ref<Day> day, const WeatherData& weather) const;
  void RecvDaySelection(int dayNum, uint8_t lookupType, uint8_t lookupIndex, int16_t weather, Season season);
  void AddClientsideDay(Ref<Day> day, const WeatherData& weather);
  void RecvBlenderFlush();
  void RecvCameraTargetOverride(int id, std::optional<uint8_t> kind);

  float _currentTime = 0.f;
  float _gameHoursPerSecond = 0.f;
  float _oldClockSpeedMod = 1.f;
  Ref<TimesOfDay> _timesOfDay;
  DayPhase lastDayPhaseTriggered = DayPhase::Night;
  bool _changeMoon = true;  ///< The moon has yet to move on today.
  bool _hasSentMidDayEvent = false;
  std::vector<Ref<IConstellation>> _activeConstellations;

  int _startDay = 0;
  int _islandDays = 1;
  int _firstVisitInReign = -1;
  int _landedOnIslandDay = -1;
  int _currentYear = 0;
  int _lastNewYearDay = 0;
  Season _currentSeason = Season::Spring;
  bool _expoCycleAdded = false;

  std::vector<DirectorEvent> _events;
  bool _needsSort = false;
  int _lastDayAdded = -1;  ///< The last day that the schedule covers.
  float _enemyWaveSpawnTime = 0.f;

  // A client plays the host's time back one interval late, between the last two samples.
  int _networkDaysInReign = 0;
  float _nextSendTimeTime = 0.f;
  float _receivedTimeTime = 0.f;
  float _lastReceivedTimeTime = 0.f;
  float _receivedTimeTarget = 0.f;
};
