#pragma once

#include "engine/engine.h"
#include "platform/stats/stat.h"

class Stats;

enum class StatComparison { Greater, LessThan, Equal, GreaterOrEqual, LessThanOrEqual, NotEqual };

/// A condition on a statistic. In content: `[Day, GreaterOrEqual, 10]`.
struct AchievementRequirement {
  bool Holds(const Stats& stats) const;

  Stat stat = Stat::Null;
  StatComparison comparison = StatComparison::Greater;
  float val = 0.f;
};

/// A deed that the platforms reward, and its id on each of them.
class Achievement : public Asset {
 public:
  static constexpr std::array<std::string_view, 6> Comparisons{">", "<", "=", "≥", "≤", "≠"};

  static bool CheckAll(std::span<const AchievementRequirement> conditions, const Stats& stats);
  static bool DoComparison(float a, StatComparison comparison, float b);

  bool HasRelevantStat(Stat stat) const;
  /// Whether this change earns it. One without requirements is never earned.
  bool CheckRequirements(const Stats& stats, Stat changingStat);
  void ResetCompletion() { _prereqComplete = completed = false; }
  /// Its conditions in colour, for the developers' overlay.
  std::string StatusString(const Stats& stats) const;

  std::string steamID;
  std::string xboxID;
  std::string androidID;
  std::string xboxLiveID;
  std::string appleID;
  int ps4ID = 0;

  std::vector<AchievementRequirement> requirements;
  std::vector<AchievementRequirement> prerequisites;  ///< These need only have held once.
  bool completed = false;                             ///< On this island; the platform keeps the lasting record.

 private:
  bool _prereqComplete = false;
};
