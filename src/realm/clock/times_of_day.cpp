#include "realm/clock/times_of_day.h"

REFLECT(TimesOfDay, Asset) {
  FIELD(dawnStart);
  FIELD(dawnEnd);
  FIELD(dayStart);
  FIELD(dayEnd);
  FIELD(eveningStart);
  FIELD(eveningEnd);
  FIELD(nightStart);
  FIELD(nightEnd);
  FIELD(orbitScale);
  FIELD(orbitCenter);
}

DayPhase TimesOfDay::GetDayPhase(float time) const {
  if (time >= dawnStart && time < dayStart) return DayPhase::Dawn;
  if (time >= dayStart && time < eveningStart) return DayPhase::Day;
  if (time >= eveningStart && time < nightStart) return DayPhase::Evening;
  return DayPhase::Night;
}
