#pragma once

#include "ui/heraldry/biome_shield_data.h"
#include "world/biome/biome_swap_data.h"

class AudioEmitter;
class BiomeSpecificAssets;
class CampaignData;
class Day;
class FoliagePalette;
class LevelConfig;
class ScatteredObject;

/// The templates that stand for one type of scattered object.
struct BiomeObjectData {
  bool IsSame(const BiomeObjectData& other) const {
    return objectName == other.objectName && objectOverrides == other.objectOverrides;
  }

  std::string objectName;
  std::vector<Ref<ScatteredObject>> objectOverrides;
};

/// One of the four worlds that a campaign is played in: its islands, its days and its looks.
class BiomeData : public Asset {
 public:
  static Ref<BiomeData> Current();

  /// A sprite, animator controller or template as the current biome, and then the current challenge, swaps it.
  template <class T>
  static Ref<T> GetAssetSwap(Ref<T> asset) {
    const Ref<BiomeData> biome = Current();
    if (biome) asset = biome->GetAssetSwapForThis(asset);
    const Ref<BiomeSwapData> custom = ChallengeSwaps();
    return custom && custom->HasSwap(asset) ? custom->GetSwap(asset) : asset;
  }
  /// The same for a component of a template.
  template <class T>
  static Ref<T> GetPrefabSwap(Ref<T> component) {
    const Ref<SceneObject> swapped = GetAssetSwap(component->object());
    return swapped == component->object() ? component : swapped->template GetComponent<T>();
  }
  template <class T>
  Ref<T> GetAssetSwapForThis(Ref<T> asset) const {
    return swapData ? swapData->GetSwap(asset) : asset;
  }

  int MaxIslands() const { return int(levelConfigs.size()); }
  /// Null when the biome scatters nothing of that type.
  const BiomeObjectData* GetDataForName(std::string_view objectName) const;

  // These fall back to the base biome.
  const std::vector<Color>& DogColors() const;
  const std::vector<Color>& WolfPupColors() const;
  bool hasEmblems() const { return !(baseData ? baseData->noEmblems : noEmblems); }
  Ref<AudioEmitter> IntroSong() const { return introSong || !baseData ? introSong : baseData->introSong; }
  Ref<Day> FirstDay() const { return firstDay || !baseData ? firstDay : baseData->firstDay; }

  Ref<BiomeData> baseData;

  // The land
  std::string blockName = "blocks";  ///< The scene of its blocks.
  std::vector<Ref<LevelConfig>> levelConfigs;
  std::vector<BiomeObjectData> objectDatas;
  Ref<CampaignData> campaignData;

  // The days
  Ref<Day> firstDay;
  std::vector<Ref<Day>> regularDays, bossDays, recoveryDays;

  // Looks and sounds
  Ref<BiomeSwapData> swapData;
  OrderedMap<std::string, Ref<FoliagePalette>> foliagePalettes;
  Ref<BiomeSpecificAssets> biomeSpecificAssets;
  Ref<AudioEmitter> introSong, waveDefeatedSound;
  Ref<Sprite> defaultCrown;
  std::vector<Color> dogColors, wolfPupColors;
  bool noEmblems = false;
  std::vector<BannerEmblem> emblems;

 private:
  static Ref<BiomeSwapData> ChallengeSwaps();
};
