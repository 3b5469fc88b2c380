/*
 * Describes kinds of day for the clock. When a day loads, its weather flags are unpacked into a
 * list, from which a random weather is later picked.
 */
#include "realm/clock/day.h"

#include "common/scene/managers.h"
#include "common/units/random_x.h"
#include "engine/audio/audio_clip.h"
#include "realm/clock/times_of_day.h"
#include "realm/director.h"
#include "services/audio/audio_emitter.h"

REFLECT(TrackPlay) {
  FIELD(playForRedMoon);
  FIELD(anchorTime).With(TimeOfDayAttribute());
  FIELD(anchorTimeEnd).With(TimeOfDayAttribute());
  FIELD(isRange);
  FIELD(trackAnchorInSeconds);
  FIELD(soundTrack);
}

REFLECT(Day, Asset) {
  FIELD(seasonOptions);
  FIELD(weatherOptions);
  FIELD(biomeExlusive);
  FIELD(ShouldBeInRotation);
  FIELD(tracks);
  FIELD(notes);
}

// Seconds of music become game hours. With an anchor at 20, a lead of 30 seconds, a first clip of
// 120 seconds and 60 seconds an hour, this is 20 - 0.5 + 2 = 21.5. The result is not wrapped at
// 24.
float TrackPlay::GetEndTime() const {
  const float secondsPerHour = Managers::Inst()->director->secondsPerInGameHour;
  return anchorTime - trackAnchorInSeconds / secondsPerHour + soundTrack->clips.at(0)->length() / secondsPerHour;
}

void Day::OnLoaded() {
  _weatherOptionsList = EnumValues<BlenderState::Weather>();
  std::erase_if(_weatherOptionsList,
                [this](BlenderState::Weather weather) { return !HasFlag(weatherOptions, weather); });
  // GetRandomWeatherOption picks from this list without checking that it has an element.
  if (_weatherOptionsList.empty()) throw std::invalid_argument("A day must allow at least one weather");
}

BlenderState::Weather Day::GetRandomWeatherOption() const { return RandomX::RandomElement(_weatherOptionsList); }
