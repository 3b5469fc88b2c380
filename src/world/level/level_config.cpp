/*
 * Holds what an island is asked to contain, and answers how many blocks of a group it may have.
 * Blocks compare their running counts with that range: reaching the maximum shuts a block out,
 * while falling short of the minimum makes it more pressing.
 */
#include "world/level/level_config.h"

#include "realm/clock/land_data.h"
#include "world/biome/biome_data.h"

ENUM_NAMES(LevelBlockGroup, None, StartingArea, StartingAreaTight, Forest, Bridge, Clearing, Portal, PlayerSpawnTitle,
           PlayerSpawn, Boat, StatueArcher, StatueWorker, StatueFarmer, StatueKnight, Chest, BeggarCamp, Quarry,
           Merchant, BeachLeft, BeachRight, CliffLeft, CliffRight, SteedMeadow, SteedCave, SteedSakura, SteedGrave,
           SteedWaterfall, HermitHouseBallista, HermitHouseBaker, HermitHouseKnight, EndLeft, EndRight, Cliff, Beach,
           Statues, Steeds, Hermits, Dog, Signpost, SteedMansion, SantaHouse, Snowman, ChristmasTree,
           PlayerSpawnBoatless, StatueTime, HermitHouseHorsekeeper, HermitHouseHorn, Mine, SteedSwamp, GemChest,
           SteedBonus1, SteedBonus2, SteedGriffin, StatuePike, CaveSection, CaveEndRight, CaveEndLeft,
           PlayerSpawnForest, SkullCliffLeft, SkullCliffRight, TentacleWallLeft, TentacleWallRight,
           StartingAreaMovedCutTreeTutorial, UnlockNewRulerStatue, SteedBeetle, SteedGolem, SteedHollowmane,
           PuzzleThorFrostreach, PuzzleLokiFrostreach, PuzzleHeimdallFrostreach, PuzzleHelFrostreach, SteedSakuraDark,
           StatueTimeFarmer, StartingAreaWide, StartingAreaFrostreach, StartingAreaTightFrostreach, SteedGullingursti,
           SteedSleipnir, SteedHrimfaxe, SteedFreya, SteedKelpie, SteedWolf, StartingAreaFrostreachThorHint,
           SteedReindeer, Cat, SteedGullingurstiTradeRoutes, GemMerchant, StartingAreaOvergrown, PlayerSpawnLostIslands,
           ForestPortalLeft, ForestPortalRight);

REFLECT(LevelGroupCount) {
  FIELD(group);
  FIELD(count);
}

REFLECT(LevelConfig, Asset) {
  FIELD(minLevelWidth);
  // Read through GetCount. A block can count towards three of these groups at once, and any one
  // that is full keeps it out.
  FIELD(groupCounts);
  FIELD(twoCliffs);
  FIELD(caveless);
  // An index into the level's list of monuments.
  FIELD(islandMonumentID);
  // The total for the island, split among its gem chests as evenly as whole numbers allow.
  FIELD(gemCount);
  FIELD(levelBiomeOverrides);
  FIELD(landCycleData);
  FIELD(seasonChangeDays);
  FIELD(caveEscapeTimer);
  FIELD(incomeMultiplier);
  FIELD(startingCoins);
  FIELD(startingCoinsContinueOverride);
  FIELD(startingGems);
  FIELD(startingBeggars);
  FIELD(startingPeasants);
  FIELD(freeBoatParts);
}

IntRange LevelConfig::GetCount(LevelBlockGroup group) const {
  const IntRange* count = groupCounts.Find(group);
  // A group that is not listed gets a default range instead of an error. The result is a copy, so
  // callers cannot alter the configuration through it.
  return count ? *count : IntRange{};
}
