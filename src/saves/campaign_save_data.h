#pragma once

#include "enemies/waves/difficulty_data.h"
#include "saves/campaign_records.h"
#include "saves/decay_configuration.h"
#include "ui/heraldry/coat_of_arms.h"

class Character;
enum class ChallengeRank;
enum class Stat;

/// The progress of one campaign, or of one run of a challenge. Read its fields freely, but change those that have a
/// setter through it: the setters keep the summary of the current reign up to date.
class CampaignSaveData {
 public:
  using PlayerAppearence = ::PlayerAppearence;
  using PreviousReignInfo = ::PreviousReignInfo;
  using LandMapData = ::LandMapData;
  using CarryForward = ::CarryForward;
  using CarryForwardToolType = ::CarryForwardToolType;

  static constexpr int MaxLands = 10;

  CampaignSaveData();

  /// The record in use: the chosen slot's or challenge's, or on a co-op client the stand-in for the host's. It is null
  /// in a challenge that has no record yet. Do not keep the pointer across a wait.
  static CampaignSaveData* current();
  bool isClientDummy() const;
  void ValidateNotClientDummy() const;
  bool isNew() const { return playTimeDays == 0.0; }

  /// Makes a record from a file safe to use. Throws when it holds a biome or a ruler that does not exist.
  void RepairAfterLoad();
  static void ValidateLand(int land);

  static inline Event<> OnCoatOfArmsChanged;
  static inline Event<> OnPlayerAppearenceChanged;
  static inline Event<> OnDeityActivated;
  /// The island that is being entered was last played in an earlier reign.
  static inline bool newReignForIslandPostLoss = false;
  /// The island record being loaded was last played by a reign that has since been lost. Known while the island's
  /// objects are restored, before the arrival sets `newReignForIslandPostLoss`.
  static bool IsLoadedIslandOfLostReign();

  // ---- Lands and days

  int BiomeIndex() const { return biomeIndex; }
  /// Also decides which rulers and items the campaign can have.
  void SetCurrentBiome(int newBiomeIndex);
  int CurrentLand() const { return currentLand; }
  void SetCurrentLand(int land) { currentReign.currentLand = currentLand = land; }
  int FurthestUnlockedLand() const { return furthestUnlockedLand; }
  void SetFurthestUnlockedLand(int land) { currentReign.furthestUnlockedLand = furthestUnlockedLand = land; }
  int unlockedIslandCount() const { return furthestUnlockedLand + 1; }
  int MaxIslands() const { return maxIslands; }
  /// No island is secured afterwards.
  void SetMaxIslands(int count);
  bool IsIslandSecured(int land) const {
    return land >= 0 && land < std::ssize(securedIslands) && securedIslands[land];
  }
  void SetIslandSecured(int land, bool secured = true);
  int NumIslandsCompleted() const;
  /// After sailing away. Answers the furthest land, if that has changed.
  std::optional<int> UnlockNextLand();
  void DebugUnlockAllLands() { SetFurthestUnlockedLand(maxIslands - 1); }

  TechnologyAge FurthestUnlockedTech() const { return furthestUnlockedTech; }
  void SetFurthestUnlockedTech(TechnologyAge age) { currentReign.furthestUnlockedTech = furthestUnlockedTech = age; }
  int TotalGameDays() const { return totalGameDays; }
  int TotalDaysPlayed() const { return totalGameDays; }
  void SetTotalGameDays(int days) { currentReign.daysSurvived = totalGameDays = days; }

  /// Archives the reign that was lost.
  void StartNewReign();

  // ---- The voyage

  /// Puts the monarchs, their steeds and companions and all that they brought onto the island that has just been built.
  void ApplyToScene();
  void PopulateCarryForward();
  /// Each entry is the CarryForwardToolType of one unit.
  void SpawnUnitsWithTools(Ref<Character> character, const std::vector<int>& units);
  /// Brings the dog ashore, if it was free to come along.
  void TryApplyDog(const DogStatus& status, int dogId);

  // ---- Deities, hermits, steeds and dogs

  /// From the current record unless another is given; CoinLocked when there is none.
  static DeityStatus GetDeityStatus(Deity deity, const CampaignSaveData* saveData = nullptr);
  void SetDeityStatus(Deity deity, DeityStatus status);
  /// Activates the deity until that day.
  void SetDeityStatusExpiration(Deity deity, int expireDay);

  HermitStatus GetHermitStatus(HermitType type) const { return hermitStatuses.at(static_cast<int>(type)); }
  void SetHermitStatus(HermitType type, HermitPosition position, int player = 0, int land = 0);

  SteedStatus GetSteedStatus(SteedType type) const { return steedStatuses.at(static_cast<int>(type)); }
  bool GetSteedUnlocked(SteedType type) const;
  /// INVALID when the player rides none.
  SteedType GetPlayerSteedType(int player) const;
  void SetSteedStatus(SteedType type, SteedPosition position, int player = 0, int land = 0);
  void SetSteedUsed(SteedType type, bool hasBeenRidden = true);
  void ClearSteeds();
  void SetupDefaultSteed(SteedType p1DefaultType, SteedType p2DefaultType);
  /// Gives a list of steeds of another length (an older file's) one entry for each kind of steed.
  void CheckSteedArraySize();

  std::array<DogStatus, 2> GetDogStatus() const { return {dogStatus, dog2Status}; }
  /// What is left out, and a `player` of 0, keeps its stored value.
  void SetDogStatus(DogPosition position, int land, std::optional<Color> color = {}, std::optional<DogType> type = {},
                    int player = 0, int dogID = 0);

  // ---- Rulers and their items

  RulerStatus GetRulerStatus(RulerModel model) const { return rulerStatuses.at(static_cast<int>(model)); }
  void SetRulerLockState(RulerModel ruler, LockState lockState, bool updateStat = true);
  ItemStatus GetRulerItemStatus(ItemType item) const { return itemOfPowerStatuses.at(static_cast<int>(item)); }
  void SetRulerItemLockState(ItemType item, LockState lockState);
  /// Falls back to the biome's rulers when none is unlocked.
  void CheckValidRulerStatuses();
  void SetDefaultRulerLockStatesForBiome();
  void SetDefaultRulerItemLockStatesForBiome();
  void UpdateUnlockedRulersStat() const;
  void UpdateUnlockedRulerItemsStat() const;

  // ---- Looks (campaign_save_data_appearance.cpp)

  CoatOfArms& coatOfArms() { return _coatOfArms; }
  void setCoatOfArms(const CoatOfArms& coat);
  void AlertCoatOfArmsChange();
  void RandomizeCoatOfArms(bool restrictHueAndSaturation);
  void RandomizePlayerAppearance(PlayerAppearence& appearance, int playerIndex);
  void RandomizePlayerOneAppearance() { RandomizePlayerAppearance(player1Appearance, 0); }
  void RandomizePlayerTwoAppearance() { RandomizePlayerAppearance(player2Appearance, 1); }
  /// Reads the model and item back from a monarch in the scene, or with -1 from both.
  static void UpdatePlayerAppearancesAndReign(int playerId = -1);
  /// Replaces a model that is not unlocked.
  void CheckAndModifyRulerApperance(PlayerAppearence& appearance) const;
  /// Gives player one's present looks, and false, when no reign has been lost.
  bool GetPreviousReignAppearance(PlayerAppearence& appearance) const;

  // ---- Challenge ranks

  /// Awards the ranks that the change of this statistic has earned.
  void UpdateChallengeRank(Stat stat);
  bool CanUpgradeToRank(ChallengeRank nextRank, Stat stat, int player, bool ignoreRank) const;

  // ---- The record, in the order of the file

  int challengeId = 0;  ///< 0 for a campaign.
  bool challengePlayedInMultiplayer = false;
  std::string customChallengeSettingsString;
  ChallengeRank challengeRank{};
  ChallengeRank challengeRankP2{};
  std::vector<int> StatueExpirationDay;  ///< By deity; 0 is never.
  bool needsPlayerReroll = false;
  DifficultyLevel difficultyLevel = DifficultyLevel::Normal;
  int reign = 0;  ///< How many have been lost.
  std::vector<DeityStatus> deityStatuses;
  std::vector<HermitStatus> hermitStatuses;
  std::vector<SteedStatus> steedStatuses;
  std::vector<RulerStatus> rulerStatuses;
  std::vector<ItemStatus> itemOfPowerStatuses;
  DogStatus dogStatus, dog2Status;
  std::vector<bool> steedsUsed;      ///< Only written.
  std::vector<bool> securedIslands;  ///< May be short: use IsIslandSecured.
  TechnologyAge furthestUnlockedTech = TechnologyAge::None;
  int currentLand = 0;
  int furthestUnlockedLand = 0;
  int maxIslands = 5;
  double playTimeDays = 0.0;
  CoatOfArms _coatOfArms;
  PlayerAppearence player1Appearance, player2Appearance;
  int realStartDateTime = 0;  ///< The day of the year; only written.
  CarryForward carryForward;
  bool overrideDecayProps = false;  ///< Decay goes by `decayProps` instead of the game's configuration.
  int totalGameDays = 0;            ///< In this reign.
  int totalGameDaysOnIsland = 0;    ///< Only written.
  int biomeIndex = 0;
  int storedGems = 0;
  DecayConfiguration::Properties decayProps;
  std::vector<std::string> persistentStats;  ///< The statistics manager grows this as it needs.
  PreviousReignInfo currentReign;
  std::vector<PreviousReignInfo> previousReigns;  ///< Oldest first.

 private:
  bool IsUnlocked(RulerModel model) const { return GetRulerStatus(model).lockState == LockState::Unlocked; }
  RulerModel DrawModel(int playerIndex) const;
};
