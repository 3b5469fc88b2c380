#pragma once

#include "enemies/waves/difficulty_data.h"
#include "routine/handles.h"
#include "ui/heraldry/biome_shield_data.h"
#include "world/biome/biomes.h"

class AudioListener;
class BiomeData;
class BiomeObjectTypes;
class BiomeSpecificAssets;
class BiomeSwapData;
class LevelConfig;
class ScatteredObjectData;

/// Knows which biome is being played, loads it and hands out its data.
class BiomeHolder : public Component {
  REFLECTED

 public:
  using Biomes = ::Biomes;
  static constexpr int OakAndBirchBiomeIndex = 0, BambooBiomeIndex = 1, AshfieldsBiomeIndex = 2,
                       FrostreachBiomeIndex = 3;

  static Ref<BiomeHolder> Inst();

  /// The campaign's biome, or on a client the host's.
  int BiomeIndex() const;
  /// The check for an index from a save or a peer.
  bool IsKnownBiome(int index) const { return index >= 0 && index < int(biomePathStrings.size()); }
  /// The folder name of the current biome's pools and colour states.
  std::string GetBiomePathByIndex() const;
  /// -1 for a path that is no biome's.
  int BiomeStringToType(const std::string& path) const;

  /// Loads it on the spot, with an error, if the routine has not.
  Ref<BiomeData> LoadedBiome();
  /// Afterwards `curBiomeData` is none if the biome is unknown or its asset missing, which has been logged.
  ISkein<> loadBiomeAsync;

  /// A negative index gives `overrideLevelConfig`.
  Ref<LevelConfig> GetConfigFromIndex(int configIndex);
  Ref<BiomeSwapData> GetBiomeSwapDataForIndex(int index) const;
  Ref<BiomeObjectTypes> GetBiomeObjectTypes() const { return biomeObjectTypes; }
  const std::vector<BannerEmblem>& GetBannerEmblems(int biomeIndex) const;
  const std::vector<BannerPattern>& GetBannerPatterns(int biomeIndex) const;
  const std::vector<BannerPattern>& GetBannerPatternsSmall(int biomeIndex) const;

  void OnCreate() override;

  // Set when a load finishes.
  Ref<BiomeData> curBiomeData;
  Ref<BiomeSpecificAssets> curBiomeAssets;
  std::vector<Ref<ScatteredObjectData>> curScatterableData;

  OrderedMap<DifficultyLevel, DifficultyData> difficultyLevels;
  Ref<AudioListener> biomeListener;

  int biomeIndexOverride = -1;     ///< The biome on a peer without world authority.
  int hostNewBiomeIndex = -1;      ///< Announced by the host and not yet adopted.
  bool debugToolsEnabled = false;  ///< Tells the overlay the biome in a release build too.

  // By biome index.
  std::vector<std::string> biomePathStrings;
  std::vector<Ref<BiomeSwapData>> biomePreloadData;
  std::vector<Ref<BiomeShieldData>> biomeEmblemData;

  std::vector<Ref<ScatteredObjectData>> scatterableData;  ///< Common to all biomes.
  Ref<BiomeObjectTypes> biomeObjectTypes;
  Ref<LevelConfig> overrideLevelConfig;

 private:
  Routine::Steps LoadBiomeAsync();
  void LoadBiome(int index);
  void FinishLoading(int index);
  void BuildDifficultyLevels();

  static inline Ref<BiomeHolder> inst;

  std::vector<DifficultyData> _difficultyLevels;
  std::vector<Ref<BiomeData>> biomeData;  // a slot for each biome, of which one is filled
};
