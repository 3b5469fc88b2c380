/*
 * Answers range searches along x over two lists of targets, using remembered positions instead of
 * reading each object every time. Register links a target to its entry by slot number, NoteMoved
 * uses that slot to mark the entry stale, and the next search that reaches the entry reads the
 * position again. Deregister has to keep the slot numbers in step with the list.
 */
#include "common/units/target_cacher.h"

#include "units/damageable.h"

REFLECT(TargetCacher, Component) {}

namespace {

using Targets = TargetCacher::Targets;
using Condition = TargetCacher::SearchConditionDelegate;

/// Brings the entry's place up to date; false if its target is gone, even where its place was read before it went.
bool Refresh(TargetCacher::Entry& entry) {
  if (!entry.target) return false;
  if (!entry.stale && entry.tracked) return true;
  entry.x = entry.target->x();
  entry.stale = false;
  return true;
}

// `range` shrinks to the best distance so far. From 0 with range 10, targets at 4, -4 and 3 give 4
// first, reject -4 as no nearer, then end with 3. The conditions must not register or deregister
// targets, since that would invalidate the entry being visited.
Ref<Damageable> Closest(Targets& targets, float pos, float range, const Condition& condition, const Condition& ignore) {
  Ref<Damageable> closest;
  for (TargetCacher::Entry& entry : targets) {
    if (!Refresh(entry)) continue;  // destroyed without leaving the list
    const Ref<Damageable>& target = entry.target;
    if (ignore && ignore(target)) continue;
    const float distance = std::abs(entry.x - pos);
    if (distance >= range || (condition && !condition(target))) continue;
    closest = target;
    range = distance;
  }
  return closest;
}

// Takes targets in the order of registration, not by distance, and leaves the buffer beyond the
// returned count untouched.
int FillInRange(Targets& targets, float pos, float range, std::span<Ref<Damageable>> buffer,
                const Condition& condition) {
  int count = 0;
  for (TargetCacher::Entry& entry : targets) {
    if (count == std::ssize(buffer)) break;
    if (!Refresh(entry) || std::abs(entry.x - pos) > range) continue;
    if (!condition || condition(entry.target)) buffer[count++] = entry.target;
  }
  return count;
}

}  // namespace

void TargetCacher::Register(Targets& targets, Ref<Damageable> target) {
  Entry& entry = targets.emplace_back(Entry{target});
  // A target holds only one link, so a further entry for it, in either list, stays untracked.
  if (!target || target->_targetCache) return;
  entry.tracked = true;
  target->_targetCache = this;
  target->_targetSlot = static_cast<int>(targets.size()) - 1;
  target->_isPriorityTarget = &targets == &_trollPriorityTargets;
}

void TargetCacher::Deregister(Targets& targets, Ref<Damageable> target) {
  const auto found = std::ranges::find(targets, target, &Entry::target);
  if (found == targets.end()) return;
  // An untracked entry leaves the link alone, as it belongs to the target's other entry.
  if (found->tracked && target) {
    target->_targetCache = nullptr;
    target->_targetSlot = -1;
  }
  const auto at = targets.erase(found);
  // Erasing moves later entries down one place: after slot 1 goes, slots 2 and 3 become 1 and 2.
  // Without this, NoteMoved would mark the wrong entry.
  for (auto entry = at; entry != targets.end(); ++entry) {
    if (entry->tracked && entry->target) entry->target->_targetSlot = static_cast<int>(entry - targets.begin());
  }
}

void TargetCacher::NoteMoved(const Damageable& target) {
  Targets& targets = target._isPriorityTarget ? _trollPriorityTargets : _trollLowPriorityTargets;
  // Needs a target that is linked to this cache; a slot of -1 makes `at` throw.
  targets.at(target._targetSlot).stale = true;
}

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
