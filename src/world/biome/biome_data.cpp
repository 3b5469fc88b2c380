/*
 * Finds the current biome through the holder and resolves data that a biome may leave to its base.
 * Asset swaps in the header combine both static look-ups here: the biome's swap is applied first,
 * then the challenge's.
 */
#include "world/biome/biome_data.h"

#include "engine/render/sprite.h"
#include "realm/clock/day.h"
#include "services/audio/audio_emitter.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"
#include "world/biome/campaign_data.h"
#include "world/challenge/challenge_data.h"
#include "world/level/level_config.h"
#include "world/level/scattered_object.h"
#include "world/nature/foliage_palette.h"

REFLECT(BiomeObjectData) {
  FIELD(objectName);
  FIELD(objectOverrides);
}

REFLECT(BiomeData, Asset) {
  FIELD(baseData);
  FIELD(blockName);
  FIELD(levelConfigs);
  FIELD(objectDatas);
  FIELD(campaignData);
  FIELD(firstDay);
  FIELD(regularDays);
  FIELD(bossDays);
  FIELD(recoveryDays);
  FIELD(swapData);
  FIELD(foliagePalettes);
  FIELD(biomeSpecificAssets);
  FIELD(introSong);
  FIELD(waveDefeatedSound);
  FIELD(defaultCrown);
  FIELD(dogColors);
  FIELD(wolfPupColors);
  FIELD(noEmblems);
  FIELD(emblems);
}

Ref<BiomeData> BiomeData::Current() {
  const Ref<BiomeHolder> holder = BiomeHolder::Inst();
  // LoadedBiome may load the biome on the spot, so this call can cost more than a plain getter.
  return holder ? holder->LoadedBiome() : nullptr;
}

Ref<BiomeSwapData> BiomeData::ChallengeSwaps() {
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  return challenge ? challenge->customSwapData : nullptr;
}

const BiomeObjectData* BiomeData::GetDataForName(std::string_view objectName) const {
  const auto found = std::ranges::find(objectDatas, objectName, &BiomeObjectData::objectName);
  // The pointer refers into objectDatas and holds until that vector changes.
  return found == objectDatas.end() ? nullptr : &*found;
}

const std::vector<Color>& BiomeData::DogColors() const {
  // The base's field is read directly, so the fallback goes one level deep and does not follow the
  // base's own base. With no base, the empty list itself is returned.
  return dogColors.empty() && baseData ? baseData->dogColors : dogColors;
}

const std::vector<Color>& BiomeData::WolfPupColors() const {
  return wolfPupColors.empty() && baseData ? baseData->wolfPupColors : wolfPupColors;
}
