#pragma once

#include "engine/engine.h"
#include "realm/season.h"

/// Marks a float field that holds an hour of the day, for whoever reads the fields of a template or asset. The game
/// itself takes no notice of it.
struct TimeOfDayAttribute : Attribute {};

/// When the parts of a day begin, in game hours. The sky takes from each start to its end to change colour.
class TimesOfDay : public Asset {
 public:
  DayPhase GetDayPhase(float time) const;
  bool IsDayPhase(float time, DayPhase phase) const { return GetDayPhase(time) == phase; }

  float dawnStart = 5.f, dawnEnd = 7.5f;
  float dayStart = 8.f, dayEnd = 13.f;
  float eveningStart = 16.f, eveningEnd = 19.f;
  float nightStart = 21.25f, nightEnd = 23.5f;

  // The path of the sun and the moon.
  Vector2 orbitScale{6.f, 5.f};
  Vector2 orbitCenter{0.f, 0.5f};
};
