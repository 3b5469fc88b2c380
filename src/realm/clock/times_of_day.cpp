/*
 * Holds the hours that divide a day and tells which phase an hour belongs to, going by the start
 * hours alone.
 */
#include "realm/clock/times_of_day.h"

REFLECT(TimesOfDay, Asset) {
  FIELD(dawnStart).With(TimeOfDayAttribute());
  FIELD(dawnEnd).With(TimeOfDayAttribute());
  FIELD(dayStart).With(TimeOfDayAttribute());
  FIELD(dayEnd).With(TimeOfDayAttribute());
  FIELD(eveningStart).With(TimeOfDayAttribute());
  FIELD(eveningEnd).With(TimeOfDayAttribute());
  FIELD(nightStart).With(TimeOfDayAttribute());
  FIELD(nightEnd).With(TimeOfDayAttribute());
  FIELD(orbitScale);
  FIELD(orbitCenter);
}

DayPhase TimesOfDay::GetDayPhase(float time) const {
  if (time >= dawnStart && time < dayStart) return DayPhase::Dawn;
  if (time >= dayStart && time < eveningStart) return DayPhase::Day;
  if (time >= eveningStart && time < nightStart) return DayPhase::Evening;
  // Night spans midnight: with dawn at 6 and night at 20, both 22 and 2 end up here.
  return DayPhase::Night;
}
