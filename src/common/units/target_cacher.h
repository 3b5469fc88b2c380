#pragma once

#include "engine/engine.h"

class Damageable;

/// What enemies may attack, kept in lists so that their searches need no physics. Soldiers and siege engines are
/// priority targets; other citizens, monarchs, barriers and bombs are low-priority ones.
class TargetCacher : public Component {
 public:
  using SearchConditionDelegate = std::function<bool(Ref<Damageable>)>;

  void RegisterPriorityTarget(Ref<Damageable> target) { _trollPriorityTargets.push_back(target); }
  void RegisterLowPriorityTarget(Ref<Damageable> target) { _trollLowPriorityTargets.push_back(target); }
  void DeregisterPriorityTarget(Ref<Damageable> target);
  void DeregisterLowPriorityTarget(Ref<Damageable> target);

  /// The nearest that is strictly within range; the one registered first wins a tie.
  Ref<Damageable> GetClosestPriorityTargetWithinRange(float pos, float range,
                                                      const SearchConditionDelegate& conditionDelegate = {},
                                                      const SearchConditionDelegate& ignoreDelegate = {}) const;
  Ref<Damageable> GetClosestLowPriorityTargetWithinRange(float pos, float range,
                                                         const SearchConditionDelegate& conditionDelegate = {}) const;

  /// Fills the buffer with targets up to and including `range`, until it is full. Answers how many.
  int GetPriorityTargetInRange(float pos, float range, std::span<Ref<Damageable>> outBuffer,
                               const SearchConditionDelegate& conditionDelegate = {}) const;
  int GetLowPriorityTargetInRange(float pos, float range, std::span<Ref<Damageable>> outBuffer,
                                  const SearchConditionDelegate& conditionDelegate = {}) const;

 private:
  std::vector<Ref<Damageable>> _trollPriorityTargets;
  std::vector<Ref<Damageable>> _trollLowPriorityTargets;
};
