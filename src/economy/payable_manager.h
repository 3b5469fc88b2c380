#pragma once

#include "common/scene/manager.h"

class Payable;
class PayableBlocker;
class Player;

/// Knows every enabled payable of the island, in order along the ground, and answers what is near a place and whether
/// something new would fit there. A payable is *within reach* when its pay point is nearer than the range asked for
/// plus its own pay distance.
class PayableManager : public Manager {
 public:
  /// Payables that walk about are put back in order this often, in real seconds.
  static constexpr float PAYABLE_SORT_INTERVAL = 1.f;

  void Init() override { _internalIndexBuffer.reserve(40); }
  void OnUpdate() override;

  void AddPayable(Ref<Payable> payable);
  void RemovePayable(Ref<Payable> payable);
  void AddBlocker(Ref<PayableBlocker> blocker) { _allBlockers.insert(blocker); }
  void RemoveBlocker(Ref<PayableBlocker> blocker) { _allBlockers.erase(blocker); }
  void SortNow();
  /// The live entries, in order of pay point.
  std::span<const Ref<Payable>> AllPayables();
  /// Those that are neither trees nor walls, as of the first call.
  const std::vector<Ref<Payable>>& GetPayableOverlap();

  // Switches on all payment, which the tutorial uses.
  bool CanPay(Ref<Payable> payable) const;
  /// Only payables with this tag can be paid. An empty one lifts the rule.
  void SetExclusivePayable(std::string payableTag) { exclusivePayableTag = std::move(payableTag); }
  void SetPayableBlock(bool shouldBlock) { blockAllPayables = shouldBlock; }

  // What is within reach. Without a player, player one's view decides what is selectable.
  /// The nearest selectable one; the left one of two that are equally near.
  Ref<Payable> GetClosestPayable(float position, float range, Ref<Player> playerPov = nullptr);
  /// The same as an index into AllPayables, or -1.
  int RetrieveClosestPayable(float position, float range, Ref<Player> playerPov = nullptr);
  /// Ascending indices into AllPayables.
  void RetrievePayableIndeces(float position, float range, std::vector<int>& outBuffer, Ref<Player> playerPov,
                              bool includeUnselectables);
  /// Fills the start of the buffer, in order, and gives that part. Without `overrideCurrentlyPayable` the search ends
  /// in each direction at the first payable that player one cannot select.
  std::span<Ref<Payable>> RetrievePayables(float position, float range, std::span<Ref<Payable>> outBuffer,
                                           bool overrideCurrentlyPayable);

  // What would be in the way.
  void RetrievePayablesByExclusion(float position, float range, std::vector<Ref<Payable>>& outBuffer);
  /// Whether the ground within `distance` of `position` touches the zone of a blocker, or of a payable that stays put.
  bool OverlapsAnyExclusions(float position, float distance, bool ignoreTrees);
  bool CanPayableFit(Ref<Payable> payable, float position, bool ignoreTrees);

 private:
  /// Sorts if need be, and bisects for an entry near `position`: the index where the search settles, or -1.
  int FindNearest(float position);
  /// Sorts when something was added or removed, or one that walks about has left its place in the order.
  void SortIfNeeded();
  bool AnyWalkerOutOfOrder() const;
  /// None for an empty slot, one beyond the array, or a payable that has been destroyed.
  Ref<Payable> LiveAt(int index) const;

  /// The registry: live entries sorted by pay point and empty slots behind them after a sort. It starts with room for
  /// 2000 and grows beyond that.
  std::vector<Ref<Payable>> _allPayables = std::vector<Ref<Payable>>(2000);
  /// Slots in use, counting removed entries until the next sort.
  int currentPayableCount = 0;
  /// Entries removed since the last sort.
  int reductionsThisFrame = 0;
  /// Steps of the search that runs.
  unsigned stackOverflowCounter = 0;
  std::unordered_set<Ref<Payable>> _registered;
  bool arePayablesSorted = false;
  float lastSortTime = 0.f;
  /// Where each payable that walks about stood in the order at the last sort.
  std::vector<std::pair<size_t, Ref<Payable>>> _walkers;
  OrderedSet<Ref<PayableBlocker>> _allBlockers;
  std::optional<std::vector<Ref<Payable>>> PayableOverlap;

  std::string exclusivePayableTag;
  bool blockAllPayables = false;

  // Reused, so that queries do not allocate.
  std::vector<Ref<Payable>> _internalRefBuffer;
  std::vector<int> _internalIndexBuffer;
};
