/*
 * Keeps the list of enabled droppables and searches it by distance along x. Items add and remove
 * themselves as they are enabled and disabled, and the searches walk the list in that order.
 * `ClaimBestDroppable` also reserves its result, so that units spread out over the items.
 */
#include "units/droppables/droppable_registrar.h"

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "realm/dominion.h"
#include "world/cave/cave_helper.h"

REFLECT(DroppableRegistrar, Manager) {}

namespace {

constexpr int MaxCandidates = 250;
/// An item this near is worth going for even when another unit has claimed it.
constexpr float ContestRange = 12.f;
constexpr float ClaimDuration = 60.f;

struct Nearest {
  void Consider(Ref<Droppable> candidate, float candidateDistance) {
    // On equal distances the earlier candidate stays.
    if (candidateDistance >= distance) return;
    item = candidate;
    distance = candidateDistance;
  }

  Ref<Droppable> item;
  float distance = Mathf::Infinity;
};

}  // namespace

void DroppableRegistrar::Init() { droppedItemList.clear(); }

void DroppableRegistrar::AddDroppedItem(Ref<Droppable> tool) { droppedItemList.push_back(tool); }

void DroppableRegistrar::RemoveDroppedItem(Ref<Droppable> tool) {
  if (std::erase(droppedItemList, tool) == 0) {
    Log::Info("Tried to remove droppable {0} that is not in the list!", tool->name());
  }
}

Ref<Droppable> DroppableRegistrar::FindFirstInRange(float pos, float range,
                                                    FunctionRef<bool(Ref<Droppable>)> searchCondition) const {
  for (const Ref<Droppable>& item : droppedItemList) {
    if (std::abs(item->x() - pos) <= range && searchCondition(item)) return item;
  }
  return nullptr;
}

Ref<Droppable> DroppableRegistrar::ClaimBestDroppable(Ref<SceneObject> claimer, float range,
                                                      FunctionRef<bool(Ref<Droppable>)> searchCondition) {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  const float from = claimer->x();
  Nearest anywhere;
  Nearest withinWalls;
  int candidates = 0;
  for (const Ref<Droppable>& item : droppedItemList) {
    const float distance = std::abs(item->x() - from);
    if (distance > range || !searchCondition(item)) continue;
    // Limits the work in a crowded place. Items claimed by others count too, as the claim is
    // checked afterwards.
    if (++candidates > MaxCandidates) break;
    // Another unit's claim rules out an item 15 away, but not one 8 away.
    if (distance >= ContestRange && !item->CanFriendlyClaim(claimer)) continue;
    anywhere.Consider(item, distance);
    if (dominion->IsWithinWalls(item->x())) withinWalls.Consider(item, distance);
  }

  const Ref<Droppable> best = !dominion->isSafe() && withinWalls.item ? withinWalls.item : anywhere.item;
  // For a near item that another unit holds this fails and leaves that claim in place, yet the
  // item is still returned.
  if (best) best->TryFriendlyClaim(claimer, ClaimDuration);
  return best;
}

void DroppableRegistrar::DestroyDroppablesInCave() {
  // Each despawn takes its item off the list.
  for (const Ref<Droppable>& item : std::vector(droppedItemList.rbegin(), droppedItemList.rend())) {
    if (item && Managers::Inst()->caveHelper->IsPositionInCave(item->x())) Pool::Despawn(item->object());
  }
}
