/*
 * Builds, checks and carries out the clock's scheduled events. The factory methods reduce each
 * asset to its name, and the accessors look that name up again whenever the asset is needed.
 * Execute first filters by authority, then asks IsRunnable whether the names and values still
 * resolve, and only then hands the work to the manager responsible.
 */
#include "realm/clock/director_event.h"

#include "common/scene/managers.h"
#include "common/units/util.h"
#include "enemies/waves/enemy_manager.h"
#include "enemies/waves/wave.h"
#include "presentation/blend/blender.h"
#include "realm/director.h"
#include "realm/holder.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_manager.h"

ENUM_NAMES(DirectorEvent::Type, PlayTrack, PushBlenderState, SpawnWave, OpenPortal, ScheduleWave, StartSeason);

REFLECT(DirectorEvent) {
  FIELD(type);
  FIELD(startDay);
  FIELD(startTime);
  FIELD(duration);
  FIELD(side);
  FIELD(trackName);
  FIELD(blenderStateName);
  FIELD(waveTargetDay);
  FIELD(multiplierDay);
  FIELD(crownStealerTargetDay);
  FIELD(waveName);
  FIELD(waveArrivalTime);
  FIELD(season);
}

// Designated initialisers must follow the order in which the members are declared, so reordering
// the struct's fields breaks these factories. Fields that are left out keep their defaults.
DirectorEvent DirectorEvent::PlayTrack(int startDay, float startTime, Ref<AudioEmitter> track) {
  return {.type = Type::PlayTrack, .startDay = startDay, .startTime = startTime, .trackName = track->name()};
}

DirectorEvent DirectorEvent::PushBlenderState(int startDay, float startTime, Ref<BlenderState> blenderState,
                                              float duration) {
  return {.type = Type::PushBlenderState,
          .startDay = startDay,
          .startTime = startTime,
          .duration = duration,
          .blenderStateName = blenderState->name()};
}

DirectorEvent DirectorEvent::SpawnWave(int startDay, float startTime, Side side, Ref<Wave> wave, int targetDay,
                                       int targetMultiplierDay, int crownStealerTargetDay) {
  return {.type = Type::SpawnWave,
          .startDay = startDay,
          .startTime = startTime,
          .side = side,
          .waveTargetDay = targetDay,
          .multiplierDay = targetMultiplierDay,
          .crownStealerTargetDay = crownStealerTargetDay,
          .waveName = wave->name()};
}

DirectorEvent DirectorEvent::OpenPortal(int startDay, float startTime, Side side) {
  return {.type = Type::OpenPortal, .startDay = startDay, .startTime = startTime, .side = side};
}

// The start time stays 0, so the event falls due as its day begins. The hour given here is the
// arrival at the castle and travels separately in waveArrivalTime.
DirectorEvent DirectorEvent::ScheduleWave(int startDay, Side side, Ref<Wave> wave, float timeAtCastle) {
  return {.type = Type::ScheduleWave,
          .startDay = startDay,
          .side = side,
          .waveName = wave->name(),
          .waveArrivalTime = timeAtCastle};
}

DirectorEvent DirectorEvent::StartSeason(int startDay, Season season) {
  return {.type = Type::StartSeason, .startDay = startDay, .season = season};
}

Ref<AudioEmitter> DirectorEvent::track() const { return Managers::Inst()->holder->GetMusic(trackName); }

Ref<BlenderState> DirectorEvent::blenderState() const {
  return Managers::Inst()->blender->GetBlenderState(blenderStateName);
}

Ref<Wave> DirectorEvent::wave() const { return Managers::Inst()->holder->GetWave(waveName); }

// A saved event may name an asset that the game no longer has.
bool DirectorEvent::IsRunnable() const {
  const bool hasSide = side == Side::Left || side == Side::Right;
  // Each type is checked only for the fields that it uses. The default case turns down a type
  // number outside the enum, which a saved event could carry.
  switch (type) {
    case Type::PlayTrack: return bool(track());
    case Type::PushBlenderState: return bool(blenderState());
    case Type::SpawnWave:
    case Type::ScheduleWave: return hasSide && wave();
    case Type::OpenPortal: return hasSide;
    case Type::StartSeason: return IsDefined(season);
    default: return false;
  }
}

void DirectorEvent::Execute(float secondsPerGameHour) const {
  // This comes before the runnable check, so a peer without authority drops waves, portals and
  // seasons silently, even if their assets are missing.
  if (!Manager::HasAuth() && type != Type::PlayTrack && type != Type::PushBlenderState) return;
  // The switch below uses the looked-up assets without testing them for null, and relies on this
  // check.
  if (!IsRunnable()) return Log::Error("Skipped the event {0}, which names something that does not exist", *this);

  const Ref<Managers> managers = Managers::Inst();
  switch (type) {
    case Type::PlayTrack: managers->audioManager->QueueTrack(track()); break;
    case Type::PushBlenderState:
      if (Blender::canLog) Blender::Log("Adding director blend: " + blenderStateName);
      // Event durations are in game hours, while the blender is given real seconds: 2 hours at 60
      // seconds an hour make 120. Both players' views get the same state.
      managers->blender->AddStateP1(blenderState(), duration * secondsPerGameHour);
      managers->blender->AddStateP2(blenderState(), duration * secondsPerGameHour);
      break;
    case Type::SpawnWave:
      managers->enemies->SpawnWave(wave(), waveTargetDay, multiplierDay, crownStealerTargetDay, side);
      break;
    case Type::OpenPortal: managers->enemies->OpenPortal(side); break;
    case Type::ScheduleWave: managers->director->ScheduleWaveToday(wave(), side, waveArrivalTime); break;
    case Type::StartSeason: managers->director->OnStartSeason(season); break;
  }
}

std::string DirectorEvent::ToString() const {
  // The end is shown only for an event that lasts. It is the start plus the duration and may pass
  // 24: a start of 22 with a duration of 3 hands 25 to the formatter.
  const std::string hours =
      Util::TimeToString(startTime) + (duration > 0.f ? "-" + Util::TimeToString(startTime + duration) : "");
  // The factories fill at most one of the three names, so printing them side by side shows just
  // the one that applies.
  return Format("D{0} {1} {2} ({3}{4}{5}) {6}", startDay, hours, type, waveName, trackName, blenderStateName, side);
}
