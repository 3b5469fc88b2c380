#pragma once

#include "engine/engine.h"

namespace Calendar {
struct Date;
}

/// A span of tuning values. In content: `[min, max]`.
struct FloatRange {
  float min = 0.f;
  float max = 0.f;

  float Random() const { return Random::Range(min, max); }
};

/// Both ends belong to the range.
struct IntRange {
  /// From `min` to `max`, both included, from the game's random source (not an island's seeded one).
  int Random() const { return ::Random::Range(min, max + 1); }

  int min = 0;
  int max = 0;
};

/// Days of the year, both ends included. It may run over the year's end.
struct DateRange {
  int start = 0;
  int end = 0;

  bool Within(int dayNum) const;
  bool Within(const Calendar::Date& date) const;
};
