/*
 * Turns guard slots into indexes for the wire and back, and shows or hides a slot's fake unit when
 * the peer's call arrives.
 */
#include "net/sync/unit_slot_syncer.h"

#include "soldiers/guard_slot.h"

REFLECT(UnitSlotSyncer, Component) {}

const std::vector<Ref<GuardSlot>>& UnitSlotSyncer::slots() {
  // Gathered once and then kept, so an index keeps its meaning, and a slot added later has none.
  if (!rawSlots) rawSlots = GetComponentsInChildren<GuardSlot>(true);
  return *rawSlots;
}

int UnitSlotSyncer::GetIndexBySlot(Ref<GuardSlot> slot) {
  const auto found = std::ranges::find(slots(), slot);
  return found != slots().end() ? static_cast<int>(found - slots().begin()) : -1;
}

Ref<GuardSlot> UnitSlotSyncer::GetSlotByIndex(int index) {
  return index >= 0 && index < std::ssize(slots()) ? slots()[index] : nullptr;
}

void UnitSlotSyncer::RecvSlotFakeUnitVisibility(int slot, bool visibility) {
  if (const Ref<GuardSlot> guardSlot = GetSlotByIndex(slot)) guardSlot->SetFakeUnitVisibility(visibility);
}
