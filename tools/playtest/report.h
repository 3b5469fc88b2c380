#pragma once

#include "engine/engine.h"

/// What a playtest found. The field names are the keys of its JSON.
struct Report {
  struct Percentiles {
    static Percentiles Of(std::vector<float> samples);

    float p50 = 0.f, p99 = 0.f, max = 0.f;
  };

  /// Fills in the counts, the digest, the faults and the memory from the game as it stands.
  void Survey();

  std::string outcome = "running";
  int day = 0, land = 0, reign = 0;
  int faults = 0;
  bool creditsRolled = false;  ///< The credits were seen playing: the campaign was won to its end.
  std::map<std::string, int> counts;
  std::vector<int> coins;  ///< In the purses of monarchs one and two, while on an island.
  std::string digest;
  double gameSeconds = 0.0, wallSeconds = 0.0;
  float peakMemoryMb = 0.f;
  Percentiles frameMs, physicsMs;
};

/// A hash of the active objects' names, positions and declared fields: equal for equal runs.
uint64_t DigestOfScenes();
