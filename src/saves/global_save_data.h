#pragma once

#include "realm/clock/dominion_timer.h"
#include "reflection/serializer/save_load_result.h"
#include "routine/handles.h"
#include "saves/prefs_save_data.h"

class CampaignSaveData;
enum class ChallengeRank;

/// The best ranks that have been reached in one challenge.
struct ChallengeRankData {
  int challengeID = 0;
  ChallengeRank rankSinglePlayer{};
  ChallengeRank multiplayerRankP1{};
  ChallengeRank multiplayerRankP2{};
};

/// All that the player keeps, apart from the islands themselves: the campaign slots, the challenges and the settings.
/// It is one JSON file.
class GlobalSaveData {
 public:
  static constexpr int numCampaigns = 3;
  static constexpr int InvalidCampaignIndex = -1;
  /// A file of a higher version is refused, and left as it is.
  static constexpr int currentSaveDataVersion = 9;

  GlobalSaveData();

  /// The record in use, which is never null. On a co-op client it is a stand-in that is never saved. Do not keep the
  /// pointer across a wait.
  static GlobalSaveData* loaded();
  static void ClearLoaded();
  bool isClientDummy() const;

  // ---- The file (global_save_data_file.cpp). From a routine, use these through SaveCall::Await.

  static std::string filename();
  static std::string title();
  static std::string details();

  /// A file that could not be read, or is too new, is protected from saves until it is loaded or deleted.
  static const ISkeinReturn<SaveLoadResult>& TryLoad();
  static const ISkeinReturn<SaveLoadResult>& TrySave();
  /// Deletes every save there is.
  static const ISkeinReturn<SaveLoadResult>& TryDelete();
  /// These two take the slot or the challenge's id, and answer None.
  static const ISkeinReturn<int, SaveLoadResult>& TryDeleteCampaign();
  static const ISkeinReturn<int, SaveLoadResult>& TryDeleteChallenge();
  /// The answer to a corrupt file: it and every island are renamed to "NAME.bad", and the record starts afresh.
  static void SetAsideAll();
  /// What a load makes of the file's content. The record in use is replaced only when the answer is a success.
  static SaveLoadResult Install(std::string_view json);

  // ---- What is being played

  /// The slot, or -1.
  int currentCampaign() const;
  void setCurrentCampaign(int slot);
  /// The challenge's id, or 0.
  int currentChallenge() const;
  void setCurrentChallenge(int id) { _currentChallenge = id; }
  bool InChallenge() const { return currentChallenge() != 0; }
  static bool IsCampaignNew(int slot);

  /// Another slot was chosen, or the file was loaded.
  static inline Event<> OnCurrentCampaignSwitch;

  // ---- Challenges

  CampaignSaveData* CreateChallengeSaveData(int id, bool playedInMultiplayer);
  /// Null when that challenge has not been started.
  CampaignSaveData* FindCampaignForChallengeId(int id) const;
  ChallengeRank GetHighestRankForChallenge(int id, bool multiplayer, int playerId = 0);
  /// Only ever raises it.
  void UpdateHighestChallengeRank(int id, ChallengeRank rank, bool multiplayer, int playerId = 0);

  /// Gives a monarch who rides nothing the default steed.
  static void VerifySteeds(CampaignSaveData& campaign);

  bool HasCompletedTutorial() const { return _hasCompletedTutorial; }
  void SetHasCompletedTutorial(bool completed) { _hasCompletedTutorial = completed; }
  float GetBankerHintTimesShown() const { return _bankerHintTimesShown; }
  void SetBankerHintTimesShown(float times) { _bankerHintTimesShown = times; }
  float GetSailAwayHintTimesShown() const { return _sailAwayHintTimesShown; }
  void SetSailAwayHintTimesShown(float times) { _sailAwayHintTimesShown = times; }
  float GetGrazingHintTimesShown() const { return _grazingHintTimesShown; }
  void SetGrazingHintTimesShown(float times) { _grazingHintTimesShown = times; }

  // ---- The record, in the order of the file

  int serializedSaveDataVersion = 0;
  std::vector<std::shared_ptr<CampaignSaveData>> campaigns;  ///< One for each slot, never null.
  std::vector<std::shared_ptr<CampaignSaveData>> challenges;
  std::vector<ChallengeRankData> challengeRanks;
  std::vector<int> cursedChallengesCompleted;  ///< Values of ChallengeType.
  int _currentCampaign = 0;
  int _currentChallenge = 0;
  bool currentChallengePlayedInMultiplayer = false;
  bool _hasCompletedTutorial = false;
  PrefsSaveData prefs;
  std::vector<std::shared_ptr<DominionTimer>> persistentInGameTimers;  ///< Shared with the clock.

 private:
  // How often these hints were shown since the game was launched. They are not saved.
  float _bankerHintTimesShown = 0.f;
  float _sailAwayHintTimesShown = 0.f;
  float _grazingHintTimesShown = 0.f;

  static std::unique_ptr<GlobalSaveData>& _loaded();
  void RepairAfterLoad();

  static Routine::Steps TryLoad_(Routine::Return<SaveLoadResult>& result);
  static Routine::Steps TrySave_(Routine::Return<SaveLoadResult>& result);
  static Routine::Steps TryDelete_(Routine::Return<SaveLoadResult>& result);
  static Routine::Steps TryDeleteCampaign_(int campaignIndex, Routine::Return<SaveLoadResult>& result);
  static Routine::Steps TryDeleteChallenge_(int challengeID, Routine::Return<SaveLoadResult>& result);
};
