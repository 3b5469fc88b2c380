#pragma once

#include "engine/engine.h"

class Day;
class Director;

/// A kind of day as two bytes: which of the clock's or the biome's lists holds it, and where.
struct DayLookup {
  static constexpr uint8_t Nowhere = 255;

  uint8_t type = Nowhere;
  uint8_t index = Nowhere;
};

/// Both peers have the same lists. What cannot be found is logged.
namespace ManagerExtraction {

DayLookup DayToLookupIndeces(const Director& director, Ref<Day> day);
Ref<Day> LookupIndecesToDay(const Director& director, DayLookup lookup);

}  // namespace ManagerExtraction
