/*
 * Keeps a client's clock, sky and music in step with the host, and lets the host steer the
 * client's camera. The host sends its time at a fixed interval, and the client plays it back
 * between the last two samples, with a midnight of its own. Days arrive one by one through
 * RecvDaySelection and must follow each other without a gap. For catching up, the Extract methods
 * turn the host's dates and queue into records, which the matching Update and Catchup methods
 * apply. Received values are checked, and BadMessage thrown, before they change the clock or the
 * queue.
 */
#include <set>

#include "common/scene/managers.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/static_calls.h"
#include "presentation/blend/blender.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "presentation/sky/celestial_body.h"
#include "realm/clock/day.h"
#include "realm/clock/dominion_date_time.h"
#include "realm/clock/manager_extraction.h"
#include "realm/clock/weather_data.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "realm/holder.h"

namespace {

// In real seconds. The host waits this long between samples and the client takes as long to play
// one back, so both peers need the same value.
constexpr float kSendTimeInterval = 0.5f;
// Stands in place of an object's id and sends the camera back to the client's monarch.
constexpr int kTrackPlayer = -1;

// Far beyond any reign, and any skip of days.
constexpr int kMaxDay = 1'000'000;
constexpr float kMaxHours = 1000.f * HoursPerDay;

void CheckDay(int day) {
  // -1 is let through because it is the landing day before any landing.
  if (day < -1 || day > kMaxDay) throw BadMessage(Format("There is no day {0}", day));
}

void CheckTime(float time) {
  // More than one day's hours are allowed, since the host sends the time just past midnight before
  // it wraps.
  if (time < 0.f || time > kMaxHours) throw BadMessage(Format("There is no hour {0}", time));
}

void CheckWeather(const WeatherData& weather) {
  CheckDay(weather.dayNum);
  if (!IsDefined(weather.weatherType) || !IsDefined(weather.season))
    throw BadMessage("A day has one weather and one season");
}

}  // namespace

// Called from Init, and so again on each reset and load.
void Director::RegisterStaticCalls() {
  StaticCalls::HostTime.Register(this, &Director::RecvHostTime);
  StaticCalls::DaySelection.Register(this, &Director::RecvDaySelection);
  StaticCalls::BlenderFlush.Register(this, &Director::RecvBlenderFlush);
  StaticCalls::CameraTargetOverride.Register(this, &Director::RecvCameraTargetOverride);
}

// ---- The time

void Director::SendCurrentTime(float time) {
  // A time past midnight does not wait for the interval, because FlipDay wraps it in the same
  // frame and the client would miss it. After 23.96, a 24.01 is sent at once.
  if (!NetworkBigBoss::HasClientCaughtUp() || (time < HoursPerDay && Time::time() < _nextSendTimeTime)) return;
  _nextSendTimeTime = Time::time() + kSendTimeInterval;
  StaticCalls::HostTime.Send(time);
}

// The first hours of a new day are ignored until this peer has had its own midnight.
void Director::RecvHostTime(float time) {
  CheckTime(time);
  // Also drops repeated or late samples, so the time never runs backwards. With 24.01 received,
  // 0.03 is dropped until FollowHostTime has turned the 24.01 into 0.01.
  if (time <= _receivedTimeTime) return;
  _lastReceivedTimeTime = std::exchange(_receivedTimeTime, time);
  // The new sample is reached one interval from now, about when the next one is due.
  _receivedTimeTarget = Time::time() + kSendTimeInterval;
}

void Director::FollowHostTime() {
  // Just after a sample arrives the fraction is 0 and gives the older time; 0.25 seconds later it
  // is 0.5, halfway to the newer.
  _currentTime = Mathf::Lerp(_lastReceivedTimeTime, _receivedTimeTime,
                             1.f - (_receivedTimeTarget - Time::time()) / kSendTimeInterval);
  if (_currentTime < HoursPerDay) return;
  // Only the samples move back a day here. The current time stays past midnight so that FlipDay,
  // later in the same update, sees it and takes the day off itself.
  _receivedTimeTime -= HoursPerDay;
  // A sample from before midnight would turn negative, so 23.96 becomes 0.
  _lastReceivedTimeTime = std::max(0.f, _lastReceivedTimeTime - HoursPerDay);
}

// ---- Days

void Director::SendDaySelection(Ref<Day> day, const WeatherData& weather) const {
  if (!NetworkBigBoss::HasClientCaughtUp()) return;
  const DayLookup lookup = ManagerExtraction::DayToLookupIndeces(*this, day);
  // Without its template the day still travels, since the client takes days only in an unbroken row.
  StaticCalls::DaySelection.Send(weather.dayNum, lookup.type, lookup.index, weather.weatherType, weather.season);
}

void Director::RecvDaySelection(int dayNum, uint8_t lookupType, uint8_t lookupIndex, int16_t weatherType,
                                Season season) {
  const WeatherData weather{dayNum, static_cast<BlenderState::Weather>(weatherType), season};
  // The cast above accepts any number, so the weather is checked before the day is looked up or
  // queued.
  CheckWeather(weather);
  AddClientsideDay(ManagerExtraction::LookupIndecesToDay(*this, {lookupType, lookupIndex}), weather);
}

void Director::AddClientsideDay(Ref<Day> day, const WeatherData& weather) {
  // Only the day right after the last one is taken. With day 4 queued, 5 is added, 6 is refused as
  // a gap and 4 is ignored as a repeat.
  if (weather.dayNum > _lastDayAdded + 1) {
    Log::Error("Received day events for a day beyond the next queued (Received {0}, but next in line is {1})!",
               weather.dayNum, _lastDayAdded);
    return Log::Error("FIX ME");  // the second line of that fault, as the peers' logs have always had it
  }
  if (weather.dayNum <= _lastDayAdded) {
    return Log::Warning(
        "Received day events for a day that has already been queued or happened! (Received {0}, next in line is {1}) "
        "Ignoring...",
        weather.dayNum, _lastDayAdded);
  }
  _lastDayAdded = weather.dayNum;
  Log::Info("Clientside] Queueing weather event '{0}', on day {1} (Season {2})", weather.weatherType, weather.dayNum,
            overrideBlenderStatesToWinter ? Season::Winter : weather.season);
  AddTransitionEvents(weather);
  // Without a template the weather is still queued but no music, unless a day is forced.
  if (day || forceDay) AddTrackEvents(day);
  for (const Ref<CelestialBody>& moon : lunarCelestialBodies) {
    if (moon) moon->InitializeMoon();
  }
}

// ---- Catching up

DominionDateTime Director::ExtractDateTime() const { return {TotalDaysInReign(), _currentTime, 0}; }

std::vector<DominionDateTime> Director::ExtractIslandDateTimes() const {
  // The order matters: UpdateIslandDateFromNetwork reads the island day first and the landing day
  // second.
  return {{_islandDays, _currentTime, 0}, {_landedOnIslandDay, _currentTime, 0}};
}

void Director::UpdateDateTimeFromNetwork(const DominionDateTime& dateTime) {
  CheckDay(dateTime.currentDay);
  CheckTime(dateTime.currentTime);
  _networkDaysInReign = dateTime.currentDay;
  // With both samples equal, the clock holds this hour until the host's next sample, instead of
  // sliding there from an old one.
  _currentTime = _receivedTimeTime = _lastReceivedTimeTime = dateTime.currentTime;
  _currentYear = dateTime.currentYear;
  _receivedTimeTarget = Time::time();
}

void Director::UpdateIslandDateFromNetwork(const std::vector<DominionDateTime>& dateTimes) {
  if (dateTimes.size() != 2) return;
  // All dates are checked before the first is stored, so a bad one leaves both days unchanged.
  for (const DominionDateTime& date : dateTimes) CheckDay(date.currentDay);
  _islandDays = dateTimes[0].currentDay;
  _landedOnIslandDay = dateTimes[1].currentDay;
  OnIslandDayUpdatedFromNetwork();
}

// One record gives the client all four transitions of a day.
std::vector<WeatherData> Director::ExtractQueuedWeatherEvents() const {
  std::vector<WeatherData> queued;
  std::set<int> days;
  for (const DirectorEvent& event : _events) {
    if (event.type != DirectorEvent::Type::PushBlenderState || !event.blenderState()) continue;
    // A later day gives one record, from its first queued transition. Today gives one for each
    // transition still in the queue.
    if (!days.insert(event.startDay).second && event.startDay != TotalDaysInReign()) continue;
    queued.push_back({event.startDay, event.blenderState()->weather, event.blenderState()->season});
  }
  return queued;
}

std::vector<MusicTrackData> Director::ExtractQueuedTrackEvents() const {
  std::vector<MusicTrackData> queued;
  for (const DirectorEvent& event : _events) {
    if (event.type == DirectorEvent::Type::PlayTrack)
      queued.push_back({event.startDay, event.startTime, event.trackName});
  }
  return queued;
}

void Director::CatchupQueuedWeatherState(const WeatherData& weather) {
  CheckWeather(weather);
  // Unlike in AddClientsideDay, the same day may come again and days may be left out: after day 5,
  // both 5 and 8 are taken and 4 is ignored. The records therefore have to come in order of days.
  if (weather.dayNum < _lastDayAdded) {
    return Log::Warning(
        "Received weather transition for a day that has already happened! (Received {0}, next in line is {1}) "
        "Ignoring...",
        weather.dayNum, _lastDayAdded);
  }
  // From here AddClientsideDay continues with the day after this one.
  _lastDayAdded = weather.dayNum;
  _timesOfDay = GetTimesOfDayForDay(weather.dayNum);
  AddTransitionEvents(weather);
}

void Director::CatchupQueuedMusicState(const MusicTrackData& track) {
  CheckDay(track.dayNum);
  // Only the name travels, so the client must find the music in its own holder.
  const Ref<AudioEmitter> music = Managers::Inst()->holder->GetMusic(track.trackName);
  if (!music) throw BadMessage(Format("There is no music '{0}'", track.trackName));
  AddEvent(DirectorEvent::PlayTrack(track.dayNum, track.startTime, music));
}

void Director::RecvBlenderFlush() {
  if (Blender::canLog) Blender::Log("Recv blender flush");
  Managers::Inst()->blender->ReadBlenderState();
}

// ---- The client's camera

void Director::SendCameraTargetOverride(Ref<SceneObject> target, CRPCType kind) {
  if (!NetworkBigBoss::IsClientPresent()) return;
  // Any kind but Dynamic is looked up as a semi-static object.
  SendCameraTargetOverride(kind == CRPCType::Dynamic ? NetworkPostbox::GetHeaderFromDynamicObject(target)
                                                     : NetworkPostbox::GetHeaderFromSemiStaticObject(target));
}

void Director::SendCameraTargetOverride(const CRPCHeaderRef& header) {
  // An empty header sends nothing, and the camera keeps its target.
  if (header) SendCameraTargetOverride(header->headerType, header->netID);
}

void Director::SendCameraTargetOverride(CRPCType kind, int id) {
  StaticCalls::CameraTargetOverride.Send(id, static_cast<uint8_t>(kind));
}

void Director::SendClearCameraTargetOverride() { StaticCalls::CameraTargetOverride.Send(kTrackPlayer, std::nullopt); }

// The player's id leads to player two's object and ignores the kind; another id is looked up by
// its kind, with 0 if none was sent. No target, as when player two is absent, is a bad message.
void Director::RecvCameraTargetOverride(int id, std::optional<uint8_t> kind) {
  const bool tracksPlayer = id == kTrackPlayer;
  const Ref<Player> two = Managers::Inst()->dominion->playerTwo;
  const Ref<SceneObject> target = !tracksPlayer
                                      ? NetworkPostbox::GetObjectFromID(id, CheckedEnum<CRPCType>(kind.value_or(0)))
                                  : two ? two->object()
                                        : nullptr;
  if (!target) throw BadMessage(Format("The camera cannot follow the unknown object {0}", id));
  Log::Info(tracksPlayer ? "Client camera told to track player" : "Client camera told to track '{0}'", target);
  CameraMarshaller::Inst()->GetCameraForPlayerID(1)->SetTarget(target, false, tracksPlayer, true);
}
