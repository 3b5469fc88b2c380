/*
 * Judges conditions on statistics and decides whether a change earns an achievement. Holds reads
 * one value from Stats and hands it to DoComparison, CheckAll joins such results, and
 * CheckRequirements applies CheckAll to the prerequisites and then to the requirements. That the
 * prerequisites were met is remembered in the achievement, while marking it completed is left to
 * the caller.
 */
#include "platform/stats/achievement.h"

#include "platform/stats/stats.h"

ENUM_NAMES(StatComparison, Greater, LessThan, Equal, GreaterOrEqual, LessThanOrEqual, NotEqual);

REFLECT(AchievementRequirement) {
  FIELD(stat);
  FIELD(comparison);
  FIELD(val);
}

REFLECT(Achievement, Asset) {
  FIELD(steamID);
  FIELD(xboxID);
  FIELD(androidID);
  FIELD(xboxLiveID);
  FIELD(appleID);
  FIELD(ps4ID);
  FIELD(requirements);
  FIELD(prerequisites);
}

namespace {

constexpr std::string_view Green = "<color=#00ff00ff>";
constexpr std::string_view Orange = "<color=#ffa500ff>";
constexpr std::string_view Red = "<color=#ff0000ff>";

std::string DescribeConditions(std::string_view label, std::span<const AchievementRequirement> conditions,
                               const Stats& stats) {
  std::string lines;
  for (const AchievementRequirement& condition : conditions) {
    // The enumerator's value is the index into Comparisons, so both must keep the same order. A
    // condition of Day, GreaterOrEqual, 10 at a value of 12 gives "Day: 12 ≥ 10" after the label,
    // in green.
    lines += Format("\n{5} {0}{1}: {2:0} {3} {4:0}</color>", condition.Holds(stats) ? Green : Red, condition.stat,
                    stats.GetStat(condition.stat),
                    Achievement::Comparisons.at(static_cast<size_t>(condition.comparison)), condition.val, label);
  }
  return lines;
}

}  // namespace

bool AchievementRequirement::Holds(const Stats& stats) const {
  return Achievement::DoComparison(stats.GetStat(stat), comparison, val);
}

bool Achievement::CheckAll(std::span<const AchievementRequirement> conditions, const Stats& stats) {
  // An empty list passes, so an achievement without prerequisites counts as having met them.
  return std::ranges::all_of(conditions,
                             [&](const AchievementRequirement& condition) { return condition.Holds(stats); });
}

bool Achievement::DoComparison(float a, StatComparison comparison, float b) {
  switch (comparison) {
    case StatComparison::Greater: return a > b;
    case StatComparison::LessThan: return a < b;
    // An exact comparison of floats, which suits whole counts better than computed fractions.
    case StatComparison::Equal: return a == b;
    case StatComparison::GreaterOrEqual: return a >= b;
    case StatComparison::LessThanOrEqual: return a <= b;
    case StatComparison::NotEqual: return a != b;
  }
  return false;
}

bool Achievement::HasRelevantStat(Stat stat) const {
  const auto tests = [stat](const AchievementRequirement& condition) { return condition.stat == stat; };
  return std::ranges::any_of(prerequisites, tests) || std::ranges::any_of(requirements, tests);
}

bool Achievement::CheckRequirements(const Stats& stats, Stat changingStat) {
  // Prerequisites are therefore looked at only when one of the achievement's own statistics
  // changes.
  if (!HasRelevantStat(changingStat)) return false;
  // Once true it stays so until ResetCompletion, so a prerequisite may fail again before the
  // requirements hold.
  _prereqComplete = _prereqComplete || CheckAll(prerequisites, stats);
  // CheckAll would pass an empty list, hence the separate test for one.
  return _prereqComplete && !requirements.empty() && CheckAll(requirements, stats);
}

std::string Achievement::StatusString(const Stats& stats) const {
  return Format("{0}\n****{1}**** </color>",
                completed         ? Green
                : _prereqComplete ? Orange
                                  : Red,
                name()) +
         DescribeConditions("PreReq", prerequisites, stats) + DescribeConditions("Req", requirements, stats);
}
