/*
 * Holds a biome's heraldic art and hands out its lists by reference, each through the same check
 * for emptiness.
 */
#include "ui/heraldry/biome_shield_data.h"

#include "engine/render/sprite.h"

REFLECT(BannerPattern) {
  FIELD(sprite);
  FIELD(description);
}

REFLECT(BannerEmblem) {
  FIELD(sprite);
  FIELD(description);
  FIELD(includeRandomly);
}

REFLECT(BiomeShieldData, Asset) {
  FIELD(patterns);
  FIELD(patternsSmall);
  FIELD(emblems);
}

namespace {

// Reports an empty list but still returns it, so callers must test for that before they pick an
// element. The error is logged again at each call.
template <class Art>
const std::vector<Art>& Checked(const std::vector<Art>& list, int biomeIndex) {
  if (list.empty()) Log::Error("Pattern at Biome Index {0} is null, please check BiomeShieldData", biomeIndex);
  return list;
}

}  // namespace

const std::vector<BannerPattern>& BiomeShieldData::GetBiomePatterns(int biomeIndex) const {
  return Checked(patterns, biomeIndex);
}

const std::vector<BannerPattern>& BiomeShieldData::GetBiomePatternsSmall(int biomeIndex) const {
  return Checked(patternsSmall, biomeIndex);
}

const std::vector<BannerEmblem>& BiomeShieldData::GetBannerEmblems(int biomeIndex) const {
  return Checked(emblems, biomeIndex);
}
