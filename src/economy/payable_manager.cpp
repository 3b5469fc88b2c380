/*
 * Keeps payables in one array ordered by pay point, so that a query can bisect to a place and walk
 * outwards from there. Adding appends and removing empties a slot; both just mark the array
 * unsorted, and the next query or timed update sorts it. Sorting brings live entries to the front,
 * settles the count and notes where walking payables stand. Indices hold for the order of that
 * moment, so a later sort can make one stand for another payable. Placement checks use the same
 * bisection but compare exclusion zones, then go through the blockers, which have a set of their
 * own.
 */
#include "economy/payable_manager.h"

#include "buildings/walls/wall.h"
#include "common/scene/managers.h"
#include "economy/merchant/merchant.h"
#include "economy/payable.h"
#include "economy/payable_blocker.h"
#include "economy/payable_player.h"
#include "economy/wilds/payable_bush.h"
#include "economy/wilds/payable_tree.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"

REFLECT(PayableManager, Manager) {}

REFLECT(PayableBlocker, Component) {
  FIELD(exclusionOffset);
  FIELD(exclusionDistance);
}

namespace {

/// Consecutive misses after which a scan for exclusion zones gives up in that direction.
constexpr int ExclusionMissLimit = 15;

// An empty slot gets the largest float, which is what moves the holes left by RemovePayable behind
// the live entries in a sort.
float PayPointOf(const Ref<Payable>& payable) {
  return payable ? payable->PlayerPayPoint() : std::numeric_limits<float>::max();
}

// The payable's own pay distance widens the range. With a pay point at 10, a pay distance of 1.5,
// a position of 13 and a range of 2, the test is 3 - 1.5 = 1.5 < 2, so it is within reach. Exactly
// on the limit is out of reach.
bool WithinReach(const Payable& payable, float position, float range) {
  return std::abs(payable.PlayerPayPoint() - position) - payable.playerPayDistance < range;
}

Ref<Player> PlayerOne() {
  const Ref<Managers> managers = Managers::Inst();
  return managers && managers->dominion ? managers->dominion->GetPlayer(0) : nullptr;
}

void SortByPayPoint(std::span<Ref<Payable>> payables) {
  std::stable_sort(payables.begin(), payables.end(),
                   [](const Ref<Payable>& a, const Ref<Payable>& b) { return PayPointOf(a) < PayPointOf(b); });
}

// Both zones include their ends, so zones that share a single point overlap. The last test is for
// a zone that lies wholly inside: with 2 to 6 against 3 to 4 neither 2 nor 6 is in the zone, yet
// they overlap.
bool ZonesOverlap(float from, float to, float zoneFrom, float zoneTo) {
  const auto inside = [&](float end) { return end >= zoneFrom && end <= zoneTo; };
  return inside(from) || inside(to) || (from <= zoneFrom && to >= zoneTo);
}

}  // namespace

void PayableManager::OnUpdate() {
  // Any sort resets lastSortTime, so one that a query caused puts the timed one off by a full
  // interval.
  if (Time::realTime() - lastSortTime > PAYABLE_SORT_INTERVAL) SortNow();
}

// The entry goes to the end whatever its pay point is. Many payables added in a row therefore cost
// a single sort, at the next query.
void PayableManager::AddPayable(Ref<Payable> payable) {
  if (!payable) return;
  if (!_registered.insert(payable).second) {
    Log::Error("Tried to add already existing payable {0}, this is most likely a bug", payable->name());
    return;
  }
  // Doubling moves the array, so a span from AllPayables must not be held across a call that adds.
  if (currentPayableCount >= std::ssize(_allPayables)) _allPayables.resize(_allPayables.size() * 2);
  _allPayables[size_t(currentPayableCount++)] = payable;
  arePayablesSorted = false;
}

// The slot is emptied, not closed, and currentPayableCount stays as it is, because live entries
// may lie behind the hole. With 10 slots in use and slot 3 removed, the count stays 10 until
// SortNow has moved the hole to slot 9 and lowered the count to 9.
void PayableManager::RemovePayable(Ref<Payable> payable) {
  if (!payable || _registered.erase(payable) == 0) return;
  // By identity: one that has moved since the last sort is no longer where its pay point says.
  for (int index = 0; index < currentPayableCount; ++index) {
    Ref<Payable>& entry = _allPayables[size_t(index)];
    if (entry != payable) continue;
    entry = nullptr;
    arePayablesSorted = false;
    ++reductionsThisFrame;
  }
}

Ref<Payable> PayableManager::LiveAt(int index) const {
  if (index < 0 || index >= std::ssize(_allPayables)) return nullptr;
  return _allPayables[size_t(index)];
}

void PayableManager::SortNow() {
  // Stably, so that equal pay points keep the order in which they came; beyond the count every slot is empty.
  SortByPayPoint(std::span(_allPayables).first(size_t(currentPayableCount)));
  // This has to follow the sort, which still needs the old count to cover the holes.
  currentPayableCount -= reductionsThisFrame;
  reductionsThisFrame = 0;
  lastSortTime = Time::realTime();
  // A client's registry is told of its payables through the host's world; it counts what it holds.
  if (!NetworkBigBoss::HasWorldAuth()) {
    currentPayableCount =
        int(std::ranges::count_if(_allPayables, [](const Ref<Payable>& entry) { return bool(entry); }));
  }
  _walkers.clear();
  for (int index = 0; index < currentPayableCount; ++index) {
    // The indices are taken from the order just made, so the list of walkers is rebuilt with each
    // sort.
    const Ref<Payable> entry = LiveAt(index);
    if (entry && entry->IsMoveable) _walkers.emplace_back(size_t(index), entry);
  }
  arePayablesSorted = true;
}

// A monarch or a steed that has ridden past its neighbours would cut every scan short that meets it, and hide what
// lies beyond until the next timed sort: a monarch could stand at a shop and find nothing to pay.
bool PayableManager::AnyWalkerOutOfOrder() const {
  // Payables that do not walk are taken to keep their order between sorts, so it is enough to
  // compare each walker with its nearest live neighbour on either side. Empty slots between them
  // are stepped over.
  for (const auto& [index, walker] : _walkers) {
    // The slot may have been emptied since the last sort, and its index then says nothing about
    // the walker.
    if (LiveAt(int(index)) != walker) continue;
    const float here = walker->PlayerPayPoint();
    for (int left = int(index) - 1; left >= 0; --left) {
      const Ref<Payable> entry = LiveAt(left);
      if (!entry) continue;
      if (entry->PlayerPayPoint() > here) return true;
      break;
    }
    for (int right = int(index) + 1; right < currentPayableCount; ++right) {
      const Ref<Payable> entry = LiveAt(right);
      if (!entry) continue;
      if (entry->PlayerPayPoint() < here) return true;
      break;
    }
  }
  return false;
}

void PayableManager::SortIfNeeded() {
  if (!arePayablesSorted || AnyWalkerOutOfOrder()) SortNow();
}

std::span<const Ref<Payable>> PayableManager::AllPayables() {
  SortIfNeeded();
  // After a sort the live entries come first.
  const auto end = std::ranges::find_if(_allPayables, [](const Ref<Payable>& entry) { return !entry; });
  return std::span(_allPayables.begin(), end);
}

const std::vector<Ref<Payable>>& PayableManager::GetPayableOverlap() {
  // The list is built once and kept in the order of that first call. Later calls just drop the
  // entries that are gone.
  if (!PayableOverlap) {
    PayableOverlap.emplace();
    for (const Ref<Payable>& payable : AllPayables()) {
      if (!payable) continue;
      if (payable->GetComponent<PayableTree>() || payable->GetComponent<Wall>()) continue;
      PayableOverlap->push_back(payable);
    }
  } else {
    std::erase_if(*PayableOverlap, [](const Ref<Payable>& payable) { return !payable; });
  }
  return *PayableOverlap;
}

// The general block comes before the tag. While a tag is set, a null payable is refused; without
// one, it passes.
bool PayableManager::CanPay(Ref<Payable> payable) const {
  if (blockAllPayables) return false;
  if (!exclusivePayableTag.empty()) return payable && payable->CompareTag(exclusivePayableTag);
  return true;
}

// Halves the range from min to max until they are neighbours, then takes the nearer of the two.
// With pay points 0, 10, 20, 30, 40 and position 22, the 20 at index 2 sets min to 2, the 30 at
// index 3 sets max to 3, and index 2 wins because 2 is less than 8.
int PayableManager::FindNearest(float position) {
  SortIfNeeded();
  stackOverflowCounter = 0;
  int current = currentPayableCount / 2, min = 0, max = currentPayableCount;
  while (true) {
    // This also ends the search in an empty registry: min and max are both 0 there, so the test
    // for neighbours below never holds, and the result is -1.
    if (++stackOverflowCounter > 100) return -1;
    if (max - min == 1) break;
    const int span = max - min;
    const int midpoint = min + span / 2;
    const Ref<Payable> entry = LiveAt(current);
    if (entry) {
      const float payPoint = entry->PlayerPayPoint();
      // Within 0.1 of the position counts as found, without a look at the neighbours.
      if (min == max || std::abs(payPoint - position) < 0.1f) return current;
      if (payPoint <= position) {
        min = midpoint;
        current = midpoint + span / 4;
        continue;
      }
    }
    // Above the target, or an empty slot, which counts as lying above it.
    max = midpoint;
    current = min + span / 4;
  }
  const Ref<Payable> low = LiveAt(min);
  const Ref<Payable> high = LiveAt(max);
  // The index max can equal the count and so lie behind the last live entry. LiveAt then gives
  // none and min is the answer.
  if (!low || !high) return low ? min : high ? max : -1;
  return std::abs(low->PlayerPayPoint() - position) < std::abs(high->PlayerPayPoint() - position) ? min : max;
}

void PayableManager::RetrievePayableIndeces(float position, float range, std::vector<int>& outBuffer,
                                            Ref<Player> playerPov, bool includeUnselectables) {
  outBuffer.clear();
  const int found = FindNearest(position);
  if (found < 0) return;
  const Ref<Player> viewer = playerPov ? playerPov : PlayerOne();
  const auto selectable = [&](const Ref<Payable>& payable) {
    return includeUnselectables || payable->CanSelect(viewer);
  };
  const int count = currentPayableCount;

  const Ref<Payable> centre = LiveAt(found);
  // The entry where the search settled may itself be out of reach or not selectable. The scans to
  // both sides run all the same.
  if (centre && WithinReach(*centre, position, range) && selectable(centre)) outBuffer.push_back(found);
  for (int index = found - 1; index >= 0; --index) {
    const Ref<Payable> entry = LiveAt(index);
    if (!entry) continue;
    // Being out of reach ends the scan in this direction, while an entry that cannot be selected
    // is just passed over.
    if (!WithinReach(*entry, position, range)) break;
    if (selectable(entry)) outBuffer.push_back(index);
  }
  for (int index = found + 1; index < count; ++index) {
    const Ref<Payable> entry = LiveAt(index);
    if (!entry) continue;
    if (!WithinReach(*entry, position, range)) break;
    if (selectable(entry)) outBuffer.push_back(index);
  }
  // The scans append outwards from the middle, as in 5, 4, 3, 6, 7. RetrieveClosestPayable relies
  // on ascending order to prefer the left one of two equally near payables.
  std::ranges::sort(outBuffer);
}

int PayableManager::RetrieveClosestPayable(float position, float range, Ref<Player> playerPov) {
  RetrievePayableIndeces(position, range, _internalIndexBuffer, playerPov, false);
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (const int index : _internalIndexBuffer) {
    const float distance = std::abs(LiveAt(index)->PlayerPayPoint() - position);
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

Ref<Payable> PayableManager::GetClosestPayable(float position, float range, Ref<Player> playerPov) {
  const int index = RetrieveClosestPayable(position, range, playerPov);
  return LiveAt(index);
}

std::span<Ref<Payable>> PayableManager::RetrievePayables(float position, float range, std::span<Ref<Payable>> outBuffer,
                                                         bool overrideCurrentlyPayable) {
  if (outBuffer.empty()) return {};
  // The whole buffer is emptied first, so nothing from an earlier query remains behind the part
  // that is returned, even when nothing is found.
  std::ranges::fill(outBuffer, nullptr);
  const int found = FindNearest(position);
  if (found < 0) return {};
  const Ref<Player> viewer = PlayerOne();
  const auto takes = [&](const Ref<Payable>& payable) {
    return WithinReach(*payable, position, range) && (overrideCurrentlyPayable || payable->CanSelect(viewer));
  };
  size_t count = 0;
  const auto full = [&] { return count >= outBuffer.size(); };
  const Ref<Payable> centre = LiveAt(found);
  if (centre && takes(centre)) outBuffer[count++] = centre;
  // The left side is scanned first and the buffer's size is the limit. If all are taken, a buffer
  // of three around index 5 gets 5, 4 and 3, and the right side is not reached.
  for (int index = found - 1; index >= 0 && !full(); --index) {
    const Ref<Payable> entry = LiveAt(index);
    if (!entry) continue;
    if (!takes(entry)) break;
    outBuffer[count++] = entry;
  }
  for (int index = found + 1; index < currentPayableCount && !full(); ++index) {
    const Ref<Payable> entry = LiveAt(index);
    if (!entry) continue;
    if (!takes(entry)) break;
    outBuffer[count++] = entry;
  }
  const std::span<Ref<Payable>> taken = outBuffer.first(count);
  SortByPayPoint(taken);
  return taken;
}

void PayableManager::RetrievePayablesByExclusion(float position, float range, std::vector<Ref<Payable>>& outBuffer) {
  outBuffer.clear();
  const int found = FindNearest(position);
  if (found < 0) return;
  const auto takes = [&](const Ref<Payable>& payable) {
    // Zones that only touch are in the way too.
    return std::abs(payable->PayableExclusionPoint() - position) <= payable->payablePlacementExclusionDistance + range;
  };
  const Ref<Payable> centre = LiveAt(found);
  if (centre && takes(centre)) outBuffer.push_back(centre);
  // Exclusion points need not follow the order of pay points, so a few misses do not end a scan.
  for (const int step : {-1, 1}) {
    int misses = 0;
    for (int index = found + step; index >= 0 && index < currentPayableCount; index += step) {
      const Ref<Payable> entry = LiveAt(index);
      if (!entry) continue;
      if (takes(entry)) {
        outBuffer.push_back(entry);
        // A hit starts the count again, so it takes 15 misses in a row to end a direction. Empty
        // slots do not count as misses.
        misses = 0;
      } else if (++misses >= ExclusionMissLimit) {
        break;
      }
    }
  }
  SortByPayPoint(outBuffer);
}

bool PayableManager::OverlapsAnyExclusions(float position, float distance, bool ignoreTrees) {
  const float from = position - distance;
  const float to = position + distance;
  RetrievePayablesByExclusion(position, distance, _internalRefBuffer);
  for (const Ref<Payable>& payable : _internalRefBuffer) {
    Payable* const raw = payable.get();
    // These kinds do not stand in the way of a placement, whatever their exclusion distance is.
    // Trees do, unless the caller asks to ignore them.
    if (dynamic_cast<Steed*>(raw) || dynamic_cast<PayablePlayer*>(raw) || dynamic_cast<Merchant*>(raw) ||
        dynamic_cast<PayableBush*>(raw)) {
      continue;
    }
    if (ignoreTrees && dynamic_cast<PayableTree*>(raw)) continue;
    const float centre = payable->PayableExclusionPoint();
    const float reach = payable->payablePlacementExclusionDistance;
    if (ZonesOverlap(from, to, centre - reach, centre + reach)) return true;
  }
  // Blockers are not payables and so are not in the sorted array. Each one is tested, however far
  // away it is.
  for (const Ref<PayableBlocker>& blocker : _allBlockers) {
    if (!blocker) continue;
    const float centre = blocker->GetExclusionPoint();
    if (ZonesOverlap(from, to, centre - blocker->exclusionDistance, centre + blocker->exclusionDistance)) return true;
  }
  return false;
}

bool PayableManager::CanPayableFit(Ref<Payable> payable, float position, bool ignoreTrees) {
  return payable && !OverlapsAnyExclusions(position, payable->payablePlacementExclusionDistance, ignoreTrees);
}

// A blocker counts in OverlapsAnyExclusions from here until OnDisable takes the same pointer out
// again.
void PayableBlocker::OnEnable() {
  if (const Ref<Managers> managers = Managers::Inst(); managers && managers->payables) {
    managers->payables->AddBlocker(this);
  }
}

void PayableBlocker::OnDisable() {
  if (const Ref<Managers> managers = Managers::Inst(); managers && managers->payables) {
    managers->payables->RemoveBlocker(this);
  }
}
