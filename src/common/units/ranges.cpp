/*
 * Reflects the range types and tests days against spans.
 */
#include "common/units/ranges.h"

#include "engine/os/calendar.h"

REFLECT(FloatRange) {
  FIELD(min);
  FIELD(max);
}

REFLECT(IntRange) {
  FIELD(min);
  FIELD(max);
}

REFLECT(DateRange) {
  FIELD(start);
  FIELD(end);
}

bool DateRange::Within(int dayNum) const {
  // A span from 350 to 10 holds days 360 and 5, but not 100.
  return start <= end ? dayNum >= start && dayNum <= end : dayNum >= start || dayNum <= end;
}

bool DateRange::Within(const Calendar::Date& date) const { return Within(date.dayOfYear); }
