/*
 * Plain records that carry a day's weather and a queued track between peers; Transfer hands a
 * stream the same fields in the same order as the ByteBuffer methods, with both enums as shorts.
 */
#pragma once

#include "presentation/blend/blender_state.h"
#include "realm/season.h"

/// The weather of one day.
struct WeatherData {
  void Transfer(auto& stream) {
    stream(dayNum);
    stream.Short(weatherType);
    stream.Short(season);
  }
  void WriteDatastream() const;
  void ReadFromDatastream();

  int dayNum = 0;
  BlenderState::Weather weatherType{};
  Season season{};
};

/// One queued piece of music.
struct MusicTrackData {
  void Transfer(auto& stream) { stream(dayNum, startTime, trackName); }
  void WriteToDatastream() const;
  void ReadFromDatastream();

  int dayNum = 0;
  float startTime = 0.f;
  std::string trackName;
};
