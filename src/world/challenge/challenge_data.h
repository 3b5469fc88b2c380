#pragma once

#include "monarch/player_types.h"
#include "monarch/steeds/steed_type.h"
#include "powers/items/item_type.h"
#include "realm/technology_age.h"
#include "world/biome/biomes.h"
#include "world/challenge/challenge_rank.h"
#include "world/challenge/condition.h"
#include "world/level/level_config.h"

class AnimatorController;
class AudioClip;
class AudioEmitter;
class BiomeSwapData;
class CampaignSaveData;
class Day;
class Sprite;
class Steed;

/// The rule switches of a challenge.
enum class OptionalBehaviours {
  EndlessLands = 1,
  StartWithDog = 2,
  PikemenDoNotFish = 4,
  ArchersDoNotHunt = 8,
  KeepDoorDoesNotClose = 16,
  StartWithWolfPup = 32,
  PikemenAndFarmersCanEmbark = 64,
  CursedCrownIgnoreRank = 128,
  PlayersCanSkipRanksInMp = 256,
  BerriesSpawnWinterCritters = 512,
};
FLAG_OPERATORS(OptionalBehaviours);

/// A run outside the campaign, with its own islands and rules, in which a monarch earns ranks.
class ChallengeData : public Asset {
 public:
  enum class ChallengeType { None, SkullIsland, PlagueIsland, DireIsland, TradeRoutes, DailyChallengeIsland };
  enum class State { Available, Locked, Hidden };

  /// What a generated challenge chooses from in one biome.
  struct BiomeLevelConfig {
    Biomes biome = Biomes::OakAndBirch;
    std::vector<Ref<LevelConfig>> levelConfigs;
    std::vector<Ref<LandData>> seasonConfigs;
  };

  static constexpr int InvalidID = 0;

  /// None outside challenges.
  static Ref<ChallengeData> Current();
  static bool InMpChallenge();
  static bool InSpChallenge();
  static int TotalChallengeTypes();
  /// Whether a challenge is being played and has the rule.
  static bool CurrentHasOption(OptionalBehaviours flag);

  bool IsShown() const;
  bool GetOption(OptionalBehaviours flag) const { return HasFlag(optionalBehaviours, flag); }
  void SetOption(OptionalBehaviours flag, bool enabled);
  SteedType GetChallengeDefaultSteed(int player, int biomeIndex) const;
  /// The resource path of a prebuilt challenge's stored island.
  std::string GetSreamPath(int island) const;

  /// Awards the ranks that the change of `stat` has earned, and ends the challenge if it is over.
  void CheckConditions(bool checkLossConditions, Stat stat);
  /// The text for one of this asset's tier lists.
  std::string GetTierRequirements(const std::vector<Condition>& conditions) const;

  void OnLoaded() override;

  int id = InvalidID;
  ChallengeType challengeType = ChallengeType::None;
  State challengeState = State::Hidden;
  bool isMultiplayer = false;

  // In the menus
  int menuIndex = 0;
  Ref<Sprite> menuSmallImage, menuSmallImageHighlighted, menuImage;
  Ref<AudioClip> splashAudio;
  Ref<AudioEmitter> cursedChallengeCrownAudio;
  FilteredLocID challengeNameLocIDChallenge, challengeDescriptionLocIDChallenge;
  FilteredLocID cursedPlaqueConditionsLocIDChallenge, cursedMenuConditionsLocIDChallenge,
      cursedMenuConditionsCoopLocIDChallenge;

  // Its islands
  std::vector<Ref<LevelConfig>> levelConfigs;  ///< Land n takes entry n, round and round.
  std::vector<Ref<LandData>> seasonConfigs;
  std::vector<std::string> validBiomes;
  int forceSelectBiomeIndex = -1;
  int challengeSeed = -1;
  bool isPrebuilt = false;  ///< The island is loaded from a stored file.
  std::shared_ptr<CampaignSaveData> campaignSaveData;
  std::vector<Ref<SceneObject>> mapLandPrefabs;

  // Its rules
  OptionalBehaviours optionalBehaviours{};
  bool includeHermits = false;
  bool zombieMode = false;
  TechnologyAge unlockedTechAge{};
  bool shouldOverrideMusicDays = false;
  std::vector<Ref<Day>> overrideMusicDays;

  // Its monarchs
  std::vector<SteedType> p1DefaultSteed, p2DefaultSteed;  ///< By biome index.
  std::vector<Ref<Steed>> customSteeds;
  std::vector<RulerModel> startingPlayerModels = std::vector<RulerModel>(2);
  std::vector<ItemType> startingPlayerItemOfPower = std::vector<ItemType>(2);
  Ref<BiomeSwapData> customSwapData;
  Ref<AnimatorController> crownlessPlayerOverrideController;

  // Any one end condition ends it; a rank needs all of its tier's.
  std::vector<Condition> endConditions;
  std::vector<Condition> bronzeTierConditions, silverTierConditions, goldTierConditions, cursedTierConditions;
  std::vector<Condition> bronzeTierConditionsMultiplayerP1, silverTierConditionsMultiplayerP1,
      goldTierConditionsMultiplayerP1;
  std::vector<Condition> bronzeTierConditionsMultiplayerP2, silverTierConditionsMultiplayerP2,
      goldTierConditionsMultiplayerP2;
  std::vector<Condition> cursedTierConditionsMultiplayer;

  // For generated challenges
  std::vector<BiomeLevelConfig> biomeLevelConfigs;
  std::vector<LevelGroupCount> multiplayerLevelConfigOverrides;
  std::string customChallengeDataOptionsString;
  int dailyChallengeExpireDays = 3;
};
