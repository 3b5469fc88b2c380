/*
 * Translates a Day into a list number and a position that fit in two bytes, and back again. Both
 * directions go through ListOf, so they agree as long as the peers hold the same lists in the same
 * order and have the same biome loaded.
 */
#include "realm/clock/manager_extraction.h"

#include "realm/director.h"
#include "world/biome/biome_data.h"

namespace {

// The numbers are part of the wire protocol.
enum ListType : uint8_t { Regular, Boss, Recovery, First, BiomeRegular, BiomeRecovery, BiomeBoss };

using Days = std::span<const Ref<Day>>;

// Without a loaded biome its lists are absent.
Days ListOf(const Director& director, uint8_t type) {
  // The spans returned below only view the director's and the biome's lists, so they must not be
  // kept across a change to them.
  const Ref<BiomeData> biome = BiomeData::Current();
  switch (type) {
    case Regular: return director.regularDays;
    case Boss: return director.bossDays;
    case Recovery: return director.recoveryDays;
    case First: return director.firstDays;
    case BiomeRegular: return biome ? Days(biome->regularDays) : Days();
    case BiomeRecovery: return biome ? Days(biome->recoveryDays) : Days();
    case BiomeBoss: return biome ? Days(biome->bossDays) : Days();
    default: return {};
  }
}

}  // namespace

namespace ManagerExtraction {

DayLookup DayToLookupIndeces(const Director& director, Ref<Day> day) {
  // The first list that holds the day wins, so a day in both the regular and the biome's lists is
  // sent as Regular.
  for (const ListType type : {Regular, Boss, Recovery, First, BiomeRegular, BiomeBoss, BiomeRecovery}) {
    // A place beyond what a byte holds cannot be told to the client.
    const Days listed = ListOf(director, type);
    // Positions 0 to 255 fit, so at most 256 entries are searched. In a list of 300, the last 44
    // count as not found.
    const Days days = listed.first(std::min<size_t>(listed.size(), UINT8_MAX + 1));
    const auto found = std::ranges::find(days, day);
    if (found != days.end()) return {type, static_cast<uint8_t>(found - days.begin())};
  }
  Log::Error("Couldn't find day '{0}' during lookup", day);
  // The default lookup has a type that ListOf answers with an empty list, so the receiver ends up
  // with null.
  return {};
}

Ref<Day> LookupIndecesToDay(const Director& director, DayLookup lookup) {
  const auto days = ListOf(director, lookup.type);
  // An unknown type yields an empty list, so this one test covers both bytes.
  if (lookup.index < days.size()) return days[lookup.index];
  Log::Error("Couldn't resolve invalid day lookup indeces {0}/{1}", lookup.type, lookup.index);
  return nullptr;
}

}  // namespace ManagerExtraction
