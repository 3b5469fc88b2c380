#pragma once

#include "common/units/side.h"
#include "realm/season.h"

class AudioEmitter;
class BlenderState;
class Wave;

/// Something that the clock does at a certain hour. It names its assets, so that it can be saved.
struct DirectorEvent {
  enum class Type {
    PlayTrack = 0,
    PushBlenderState = 1,
    SpawnWave = 2,
    OpenPortal = 3,
    ScheduleWave = 4,
    StartSeason = 5
  };

  static DirectorEvent PlayTrack(int startDay, float startTime, Ref<AudioEmitter> track);
  static DirectorEvent PushBlenderState(int startDay, float startTime, Ref<BlenderState> blenderState, float duration);
  static DirectorEvent SpawnWave(int startDay, float startTime, Side side, Ref<Wave> wave, int targetDay,
                                 int targetMultiplierDay, int crownStealerTargetDay);
  static DirectorEvent OpenPortal(int startDay, float startTime, Side side);
  /// At the start of its day it works out when that night's wave must leave.
  static DirectorEvent ScheduleWave(int startDay, Side side, Ref<Wave> wave, float timeAtCastle);
  static DirectorEvent StartSeason(int startDay, Season season);

  /// In game hours since the start of day 0.
  float date() const { return static_cast<float>(startDay) * HoursPerDay + startTime; }
  float endDate() const { return date() + duration; }

  Ref<AudioEmitter> track() const;
  Ref<BlenderState> blenderState() const;
  Ref<Wave> wave() const;

  bool IsRunnable() const;
  /// A client only plays tracks and changes colours.
  void Execute(float secondsPerGameHour) const;
  std::string ToString() const;

  Type type = Type::PlayTrack;
  int startDay = 0;
  float startTime = 0.f;  ///< 24 or more falls on a later day.
  float duration = 0.f;
  Side side{};
  std::string trackName;
  std::string blenderStateName;
  int waveTargetDay = 0;          ///< The day that the wave is sized for.
  int multiplierDay = 0;          ///< Days since the first landing here in this reign.
  int crownStealerTargetDay = 0;  ///< Days on this island.
  std::string waveName;
  float waveArrivalTime = 0.f;
  Season season{};
};
