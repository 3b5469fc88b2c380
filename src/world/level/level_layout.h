#pragma once

#include "common/units/side.h"
#include "world/counted_random.h"
#include "world/level/level_block.h"

/// The choice and order of an island's blocks: first those that the configuration requires, then filler until it is
/// wide enough.
class LevelLayout {
 public:
  /// Seed -1 draws a fresh one.
  LevelLayout(std::vector<Ref<LevelBlock>> availableBlocks, Ref<LevelConfig> config, int desiredSeed);

  /// From left to right.
  std::vector<Ref<LevelBlock>> GetBlocks() const;
  int TotalWidth() const;

  int cachedRandomSeed;
  CountedRandom localRandCache;  ///< The rest of the island's generation draws on from here.

 private:
  struct LevelBlockPlacement {
    Ref<LevelBlock> block;
    float position;
  };

  void PlaceRequired();
  void PlaceFiller();
  std::vector<Ref<LevelBlock>> MostRequired() const;
  Ref<LevelBlock> Pick(const std::vector<Ref<LevelBlock>>& options);
  void AddBlock(Ref<LevelBlock> block);
  void AddCaveEnds(const LevelBlock& cliff);
  Side ChooseSide(Ref<LevelBlock> block, LevelBlockSide rule);
  float ChoosePosition(Ref<LevelBlock> block, Side side);
  std::vector<float> PositionsOf(Ref<LevelBlock> block) const;
  std::string Describe() const;

  Ref<LevelConfig> _config;
  std::vector<Ref<LevelBlock>> blocks;
  std::vector<LevelBlockPlacement> layout;
  LevelBlock::GroupCounts _groupCounts;
  Side cliffSide = Side::Left;
};
