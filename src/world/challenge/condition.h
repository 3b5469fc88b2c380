#pragma once

#include "engine/engine.h"
#include "services/text/filtered_loc_id.h"

enum class Stat;

enum class ConditionType { Stat, LostCrown, LostDog };
enum class Comparison { EqualTo, LessThan, LessThanOrEqualTo, GreaterThan, GreaterThanOrEqualTo };

/// One test of a challenge: for a rank, or for its end.
struct Condition {
  float GetValue() const;
  bool IsConditionMet() const;

  /// False for no conditions, and when the statistic that has just changed is one that only guards.
  static bool HasMetAllConditions(std::span<const Condition> conditions, Stat triggerStat);
  static bool HasMetAnyConditions(std::span<const Condition> conditions);
  static bool ContainsConditionType(std::span<const Condition> conditions, ConditionType type);

  ConditionType type = ConditionType::Stat;
  Stat stat{};
  Comparison comparison = Comparison::EqualTo;
  bool isTriggerStat = true;  ///< Otherwise it only guards: its own change never earns the rank.
  float requirement = 0.f;
  FilteredLocID conditionDescLocIDCondition;
};
