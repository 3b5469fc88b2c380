#pragma once

#include "presentation/blend/blender_state.h"
#include "realm/clock/land_data.h"

class AudioEmitter;

/// When a piece of music plays.
struct TrackPlay {
  /// The game hour at which it ends.
  float GetEndTime() const;

  bool playForRedMoon = false;  ///< The anchor is the hour of the latest wave instead.
  float anchorTime = 0.f;       ///< A time of day,
  float anchorTimeEnd = 0.f;    ///< or with `isRange` any time up to this one.
  bool isRange = false;
  float trackAnchorInSeconds = 0.f;  ///< How long before its anchor it starts.
  Ref<AudioEmitter> soundTrack;
};

/// A kind of day that the clock can schedule: its seasons, the weathers it may have, and its music.
class Day : public Asset {
 public:
  using DayType = ::DayType;
  using TrackPlay = ::TrackPlay;

  BlenderState::Weather GetRandomWeatherOption() const;
  /// Refuses a day that allows no weather.
  void OnLoaded() override;

  Season seasonOptions{};
  BlenderState::Weather weatherOptions{};
  std::vector<TrackPlay> tracks;

  // Notes for whoever authors the days.
  bool biomeExlusive = false;
  bool ShouldBeInRotation = true;
  std::string notes;

 private:
  std::vector<BlenderState::Weather> _weatherOptionsList;
};
