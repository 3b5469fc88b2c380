/*
 * Chooses the biome index from the campaign or the host's override, loads that biome's asset and
 * publishes its data in the cur fields. OnCreate sizes the slots before any load can index them.
 * LoadBiomeAsync is the intended way in, while LoadedBiome loads at once if the slot is still
 * empty. Both go through LoadBiome, which keeps a single biome referenced, and FinishLoading,
 * which sets up everything that depends on it.
 */
#include "world/biome/biome_holder.h"

#include "debug/i_debug_tools.h"
#include "engine/audio/audio_listener.h"
#include "engine/render/sprite.h"
#include "net/network_big_boss.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_object_types.h"
#include "world/biome/biome_specific_assets.h"
#include "world/level/level_config.h"
#include "world/level/scattered_object.h"

ENUM_NAMES(Biomes, Invalid, OakAndBirch, Eastmarch, Ashfields, Frostreach, NumberOfBiomes);

REFLECT(BiomeHolder, Component) {
  FIELD(debugToolsEnabled);
  FIELD(biomePathStrings);
  FIELD(biomePreloadData);
  FIELD(biomeEmblemData);
  FIELD(scatterableData);
  FIELD(biomeObjectTypes);
  FIELD(overrideLevelConfig);
  FIELD(_difficultyLevels);
}

Ref<BiomeHolder> BiomeHolder::Inst() {
  // The search covers calls made before OnCreate has set the instance.
  if (!inst) inst = Scenes::FindComponent<BiomeHolder>();
  return inst;
}

void BiomeHolder::OnCreate() {
  inst = this;
  biomeListener = GetComponentInChildren<AudioListener>();
  // One slot per path, so an index that passes IsKnownBiome is also valid for biomeData.
  biomeData.resize(biomePathStrings.size());
  BuildDifficultyLevels();
  loadBiomeAsync = Skein::Create<&BiomeHolder::LoadBiomeAsync>(this);
}

void BiomeHolder::BuildDifficultyLevels() {
  if (_difficultyLevels.empty()) Log::Error("No Difficulty Data present!");
  for (const DifficultyData& difficulty : _difficultyLevels) {
    // The first entry for a level wins; later duplicates are logged and dropped.
    if (difficultyLevels.contains(difficulty.difficultyLevel)) {
      Log::Warning("A difficulty setting for \"d.difficultyLevel\" already exists! Skipping add.");
    } else {
      difficultyLevels[difficulty.difficultyLevel] = difficulty;
    }
  }
}

int BiomeHolder::BiomeIndex() const {
  // An override still at -1 becomes 0, the oak and birch biome.
  if (!NetworkBigBoss::HasWorldAuth()) return std::max(biomeIndexOverride, 0);
  const CampaignSaveData* campaign = CampaignSaveData::current();
  return campaign ? campaign->biomeIndex : OakAndBirchBiomeIndex;
}

std::string BiomeHolder::GetBiomePathByIndex() const {
  switch (BiomeIndex()) {
    case BambooBiomeIndex: return "Bamboo";
    case AshfieldsBiomeIndex: return "Ashfields";
    case FrostreachBiomeIndex: return "Frostreach";
    default: return "OakAndBirch";
  }
}

int BiomeHolder::BiomeStringToType(const std::string& path) const {
  const auto found = std::ranges::find(biomePathStrings, path);
  return found == biomePathStrings.end() ? -1 : int(found - biomePathStrings.begin());
}

ROUTINE(BiomeHolder::LoadBiomeAsync);
Routine::Steps BiomeHolder::LoadBiomeAsync() {
  // The index is read once, before the wait, so a change during that frame does not affect which
  // biome this run loads.
  const int index = BiomeIndex();
  // Reading a biome holds up a frame, so the loading screen gets one first.
  if (IsKnownBiome(index) && !biomeData[index]) co_yield Wait::ForUpdate;
  LoadBiome(index);
}

Ref<BiomeData> BiomeHolder::LoadedBiome() {
  // An unknown index falls back to 0, which can itself be unknown if no paths are configured.
  const int index = IsKnownBiome(BiomeIndex()) ? BiomeIndex() : OakAndBirchBiomeIndex;
  if (!IsKnownBiome(index)) return nullptr;  // a holder without biomes
  if (!biomeData[index]) {
    Log::Error(
        "LoadBiome called which means the Biome wasnt loaded when accessed, the biome data should be loaded before "
        "hand using LoadBiomeAsync!");
    LoadBiome(index);
  }
  // Still null if the asset could not be found.
  return biomeData[index];
}

void BiomeHolder::LoadBiome(int index) {
  // Cleared before the checks, so a failed load leaves no data of the previous biome behind.
  curBiomeData = nullptr;
  curBiomeAssets = nullptr;
  if (!IsKnownBiome(index)) return Log::Error("There is no biome {0}", index);

  if (!biomeData[index]) Log::Info("Loading Biome Data: {0}", biomePathStrings[index]);
  // Empties every slot, the wanted one included, to drop this holder's references to other biomes
  // before the new one is fetched. The log above must come first, as it tests whether the slot was
  // filled.
  std::ranges::fill(biomeData, nullptr);
  biomeData[index] = Content::Find<BiomeData>(biomePathStrings[index]);
  if (!biomeData[index]) return Log::Error("The biome {0} is missing", biomePathStrings[index]);
  FinishLoading(index);
}

void BiomeHolder::FinishLoading(int index) {
  curBiomeData = biomeData[index];
  curBiomeAssets = curBiomeData->biomeSpecificAssets;
  // Builds the look-up tables for rulers, steeds and items, which would otherwise be empty or out
  // of date.
  curBiomeAssets->InitializeAssets();
  // Starts again from the common list, so the unique entries of successive biomes do not pile up.
  curScatterableData = scatterableData;
  curScatterableData.insert(curScatterableData.end(), curBiomeAssets->uniqueScatterableData.begin(),
                            curBiomeAssets->uniqueScatterableData.end());
  // A biome without swap data passes an empty map rather than skipping the call.
  SpriteSheet::RedirectFolders(curBiomeData->swapData ? curBiomeData->swapData->sheetFolderSwaps
                                                      : SpriteSheet::FolderMap());
  const auto tools = IDebugTools::Inst();
  if (tools && (IDebugTools::IsDevelopmentBuild() || debugToolsEnabled)) tools->SetCurBiomeIndex(index);
}

Ref<LevelConfig> BiomeHolder::GetConfigFromIndex(int configIndex) {
  // An index past the last config makes at() throw.
  return configIndex < 0 ? overrideLevelConfig : LoadedBiome()->levelConfigs.at(configIndex);
}

Ref<BiomeSwapData> BiomeHolder::GetBiomeSwapDataForIndex(int index) const {
  // The loaded biome supplies its own swap data; for the others the preloaded entry serves,
  // without loading the biome. The first at() also checks the index for the plain access after it.
  return biomeData.at(index) ? biomeData[index]->swapData : biomePreloadData.at(index);
}

const std::vector<BannerEmblem>& BiomeHolder::GetBannerEmblems(int biomeIndex) const {
  // The index is used twice: to pick the shield data and to tell it which biome is meant. The two
  // pattern getters below do the same.
  return biomeEmblemData.at(biomeIndex)->GetBannerEmblems(biomeIndex);
}

const std::vector<BannerPattern>& BiomeHolder::GetBannerPatterns(int biomeIndex) const {
  return biomeEmblemData.at(biomeIndex)->GetBiomePatterns(biomeIndex);
}

const std::vector<BannerPattern>& BiomeHolder::GetBannerPatternsSmall(int biomeIndex) const {
  return biomeEmblemData.at(biomeIndex)->GetBiomePatternsSmall(biomeIndex);
}
