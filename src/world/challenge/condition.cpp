/*
 * Turns a condition into a number, compares it with the requirement and combines the results over
 * a list. Nothing is kept between calls: statistics and dogs are read afresh through GetValue.
 */
#include "world/challenge/condition.h"

#include "common/scene/managers.h"
#include "platform/stats/stats.h"
#include "saves/campaign_save_data.h"

ENUM_NAMES(ConditionType, Stat, LostCrown, LostDog);
ENUM_NAMES(Comparison, EqualTo, LessThan, LessThanOrEqualTo, GreaterThan, GreaterThanOrEqualTo);

REFLECT(Condition) {
  FIELD(stat);
  FIELD(comparison);
  FIELD(requirement);
  FIELD(conditionDescLocIDCondition);
  FIELD(isTriggerStat);
  FIELD(type);
}

namespace {

// One dog locked or roaming is enough. There must be a current campaign, which CheckConditions
// checks for before it tests anything.
bool HasDog() {
  return std::ranges::any_of(CampaignSaveData::current()->GetDogStatus(), [](const DogStatus& dog) {
    return dog.position == DogPosition::Locked || dog.position == DogPosition::Roaming;
  });
}

}  // namespace

float Condition::GetValue() const {
  switch (type) {
    case ConditionType::Stat: return Managers::Inst()->stats->GetStat(stat);
    case ConditionType::LostDog: return HasDog() ? 0.f : 1.f;
    // As the value stays 0, the requirement must be one that 0 fails, such as EqualTo 1, or the
    // condition holds at once.
    case ConditionType::LostCrown: return 0.f;  // the enemy that takes the crown ends the challenge itself
  }
  return 0.f;
}

bool Condition::IsConditionMet() const {
  const float value = GetValue();
  switch (comparison) {
    case Comparison::EqualTo: return value == requirement;
    case Comparison::LessThan: return value < requirement;
    case Comparison::LessThanOrEqualTo: return value <= requirement;
    case Comparison::GreaterThan: return value > requirement;
    case Comparison::GreaterThanOrEqualTo: return value >= requirement;
  }
  return false;
}

bool Condition::HasMetAllConditions(std::span<const Condition> conditions, Stat triggerStat) {
  // The test for an empty list matters, as all_of is true for one and would grant the rank. With a
  // guard on A and a trigger on B, both satisfied, a change of B passes and a change of A does
  // not.
  return !conditions.empty() && std::ranges::all_of(conditions, [triggerStat](const Condition& condition) {
    return (condition.isTriggerStat || condition.stat != triggerStat) && condition.IsConditionMet();
  });
}

bool Condition::HasMetAnyConditions(std::span<const Condition> conditions) {
  return std::ranges::any_of(conditions, &Condition::IsConditionMet);
}

bool Condition::ContainsConditionType(std::span<const Condition> conditions, ConditionType type) {
  return std::ranges::find(conditions, type, &Condition::type) != conditions.end();
}
