#pragma once

#include "engine/engine.h"

class Sprite;

struct BannerPattern {
  Ref<Sprite> sprite;
  /// Its word in a blazon.
  std::string description;
};

struct BannerEmblem {
  Ref<Sprite> sprite;
  /// Its word in a blazon.
  std::string description;
  /// Off keeps it for those who know its word.
  bool includeRandomly = true;
};

/// The art that one biome's coats of arms are made of. The getters take the biome only to name it in an error.
class BiomeShieldData : public Asset {
  REFLECTED

 public:
  const std::vector<BannerPattern>& GetBiomePatterns(int biomeIndex) const;
  /// The same patterns, in the same order.
  const std::vector<BannerPattern>& GetBiomePatternsSmall(int biomeIndex) const;
  const std::vector<BannerEmblem>& GetBannerEmblems(int biomeIndex) const;

 private:
  std::vector<BannerPattern> patterns;
  std::vector<BannerPattern> patternsSmall;
  std::vector<BannerEmblem> emblems;
};
