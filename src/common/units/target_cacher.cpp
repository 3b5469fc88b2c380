#include "common/units/target_cacher.h"

#include "units/damageable.h"

REFLECT(TargetCacher, Component) {}

namespace {

using Targets = std::vector<Ref<Damageable>>;
using Condition = TargetCacher::SearchConditionDelegate;

void Deregister(Targets& targets, Ref<Damageable> target) {
  const auto entry = std::ranges::find(targets, target);
  if (entry != targets.end()) targets.erase(entry);
}

Ref<Damageable> Closest(const Targets& targets, float pos, float range, const Condition& condition,
                        const Condition& ignore) {
  Ref<Damageable> closest;
  for (const Ref<Damageable>& target : targets) {
    if (!target || (ignore && ignore(target))) continue;
    const float distance = std::abs(target->x() - pos);
    if (distance >= range || (condition && !condition(target))) continue;
    closest = target;
    range = distance;
  }
  return closest;
}

int FillInRange(const Targets& targets, float pos, float range, std::span<Ref<Damageable>> buffer,
                const Condition& condition) {
  int count = 0;
  for (const Ref<Damageable>& target : targets) {
    if (count == std::ssize(buffer)) break;
    if (target && std::abs(target->x() - pos) <= range && (!condition || condition(target))) buffer[count++] = target;
  }
  return count;
}

}  // namespace

void TargetCacher::DeregisterPriorityTarget(Ref<Damageable> target) { Deregister(_trollPriorityTargets, target); }

void TargetCacher::DeregisterLowPriorityTarget(Ref<Damageable> target) { Deregister(_trollLowPriorityTargets, target); }

Ref<Damageable> TargetCacher::GetClosestPriorityTargetWithinRange(float pos, float range,
                                                                  const Condition& conditionDelegate,
                                                                  const Condition& ignoreDelegate) const {
  return Closest(_trollPriorityTargets, pos, range, conditionDelegate, ignoreDelegate);
}

Ref<Damageable> TargetCacher::GetClosestLowPriorityTargetWithinRange(float pos, float range,
                                                                     const Condition& conditionDelegate) const {
  return Closest(_trollLowPriorityTargets, pos, range, conditionDelegate, {});
}

int TargetCacher::GetPriorityTargetInRange(float pos, float range, std::span<Ref<Damageable>> outBuffer,
                                           const Condition& conditionDelegate) const {
  return FillInRange(_trollPriorityTargets, pos, range, outBuffer, conditionDelegate);
}

int TargetCacher::GetLowPriorityTargetInRange(float pos, float range, std::span<Ref<Damageable>> outBuffer,
                                              const Condition& conditionDelegate) const {
  return FillInRange(_trollLowPriorityTargets, pos, range, outBuffer, conditionDelegate);
}
