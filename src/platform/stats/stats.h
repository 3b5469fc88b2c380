#pragma once

#include "common/scene/manager.h"
#include "platform/stats/stat.h"
#include "saves/persistent.h"

enum class SteedType;

struct StatPair {
  Stat k = Stat::Null;
  float v = 0.f;
};

/// One user's statistics of one island.
struct StatsData {
  std::vector<StatPair> pairs;
  std::vector<int> steedStats;
};

struct UserStatsDataRelation {
  std::string UserId;
  StatsData Stats;
};

/// What an island's save holds: the statistics of every user who has played it.
struct PlatformSpecificStatsData {
  std::vector<UserStatsDataRelation> userSpecificData;
};

/// The game's one store of statistics. They are saved with the island; those in `PersistentStats` follow the campaign
/// from island to island, and the tutorial's few belong to the global save.
class Stats : public Manager, public Persistent::IBehaviour {
 public:
  /// In the order of the campaign record's texts.
  static const std::array<Stat, 41> PersistentStats;

  /// Raised inside the change. A listener may change statistics in turn.
  static inline Event<Stat> OnStatChanged;

  /// `defaultValue` stands in only for a fastest escape that has not been set.
  float GetStat(Stat stat, float defaultValue = 0.f) const;
  bool GetBool(Stat stat) const { return GetStat(stat) == 1.f; }
  int GetInt(Stat stat) const { return Mathf::ToInt(GetStat(stat)); }

  /// A silent change is told neither to the listeners nor to the challenge.
  void SetStat(Stat stat, float value, bool silent = false);
  void SetBool(Stat stat, bool value = true) { SetStat(stat, value ? 1.f : 0.f); }
  void Increment(Stat stat, float amount = 1.f) { SetStat(stat, GetStat(stat) + amount); }
  void Decrement(Stat stat, bool silent = false) { SetStat(stat, GetStat(stat) - 1.f, silent); }
  void SetMax(Stat stat, float value) { SetStat(stat, std::max(GetStat(stat), value)); }
  void SetMin(Stat stat, float value) { SetStat(stat, std::min(GetStat(stat, Mathf::MaxValue), value)); }
  void IncrementSteedsRode(SteedType steedType);

  // For deeds that are counted for each monarch apart.
  static void Increment(Stat p1Stat, Stat p2Stat, int playerId);
  static void SetStat(Stat p1Stat, Stat p2Stat, float value, int playerId);

  static std::vector<std::string> GetStatDisplayNames();
  std::vector<std::string> GetStatDisplayValues() const;
  static std::string PrefsString(Stat stat) { return Format("Stat{0}", stat); }

  /// The key of the present user's entry in the saved record.
  static std::string ObtainUserId();
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  void Init() override;
  void OnLevelLoaded() override { UpdateFromCampaign(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr int SteedTypeCount = 29;

  float& Slot(Stat stat) { return _newStats.at(static_cast<size_t>(stat)); }
  void ApplySideEffects(Stat stat, float value);
  static void MirrorToCampaign(Stat stat, float value);
  void RecountCharacters();
  void UpdateFromCampaign();
  void HandleGameStart() { Increment(Stat::NumberOfGamesStarted); }
  void HandleLose();

  std::array<float, StatCount> _newStats{};
  std::array<int, SteedTypeCount> _steedStats{};  ///< Rides, by steed type.
  /// As loaded, so that other users' entries survive the next save.
  std::optional<PlatformSpecificStatsData> cachedData;
};
