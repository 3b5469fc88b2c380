#pragma once

#include "common/units/ranges.h"
#include "world/level/level_block_group.h"

class BiomeData;
class LandData;

struct LevelGroupCount {
  LevelBlockGroup group = LevelBlockGroup::None;
  IntRange count;
};

/// What one island is made of, and how its reign starts.
class LevelConfig : public Asset {
 public:
  /// How many blocks of the group the island must and may have; none of a group that is not listed.
  IntRange GetCount(LevelBlockGroup group) const;

  // The land
  int minLevelWidth = 400;
  OrderedMap<LevelBlockGroup, IntRange> groupCounts;
  bool twoCliffs = false;
  bool caveless = false;
  int islandMonumentID = -1;
  int gemCount = 0;                    ///< Shared out over the gem chests.
  Ref<BiomeData> levelBiomeOverrides;  ///< Whose templates the forced scatter points take.

  // Its days
  Ref<LandData> landCycleData;
  float seasonChangeDays = 3.f;
  float caveEscapeTimer = 10.f;
  float incomeMultiplier = 0.f;  ///< Of chests and the merchant.

  // The start
  int startingCoins = 0;
  int startingCoinsContinueOverride = -1;  ///< Instead, when the start is not a fresh one.
  int startingGems = 0;
  int startingBeggars = 0;
  int startingPeasants = 0;
  int freeBoatParts = 0;
};
