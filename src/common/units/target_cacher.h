#pragma once

#include "engine/engine.h"

class Damageable;

/// What enemies may attack, kept in lists so that their searches need no physics. Soldiers and siege engines are
/// priority targets; other citizens, monarchs, barriers and bombs are low-priority ones.
class TargetCacher : public Component {
 public:
  using SearchConditionDelegate = std::function<bool(Ref<Damageable>)>;

  void RegisterPriorityTarget(Ref<Damageable> target) { Register(_trollPriorityTargets, target); }
  void RegisterLowPriorityTarget(Ref<Damageable> target) { Register(_trollLowPriorityTargets, target); }
  void DeregisterPriorityTarget(Ref<Damageable> target) { Deregister(_trollPriorityTargets, target); }
  void DeregisterLowPriorityTarget(Ref<Damageable> target) { Deregister(_trollLowPriorityTargets, target); }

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

  /// A target's object has moved: its place is read again at the next search.
  void NoteMoved(const Damageable& target);

  /// A registered target with the place where a search last found it. Every troll searches every frame, and reading
  /// each target's own object for each of them is what costs; a target tells when it moves.
  struct Entry {
    Ref<Damageable> target;
    float x = 0.f;
    bool stale = true;
    /// The target knows this entry's place and tells it of moves. One registered twice is read at every search.
    bool tracked = false;
  };
  using Targets = std::vector<Entry>;

 private:
  void Register(Targets& targets, Ref<Damageable> target);
  void Deregister(Targets& targets, Ref<Damageable> target);

  // Searches bring the places up to date, so the lists change under a const search.
  mutable Targets _trollPriorityTargets;
  mutable Targets _trollLowPriorityTargets;
};
