#pragma once

#include "net/rpcable.h"

class GuardSlot;

/// Mirrors the placeholder units that are shown in the guard slots below this object.
class UnitSlotSyncer : public Component, public IRPCable {
 public:
  /// -1 for a slot of another object.
  int GetIndexBySlot(Ref<GuardSlot> slot);
  /// None for an index that names no slot.
  Ref<GuardSlot> GetSlotByIndex(int index);
  void SendSlotFakeUnitVisibility(uint8_t slot, bool visibility) { _setSlotFakeUnitVisibility.Send(slot, visibility); }

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override {
    return IRPCable::BeginRegisteringRPCs(headerRef, "Attempted to re-register already registered RPC component!");
  }
  void OnStart() override { slots(); }

 private:
  const std::vector<Ref<GuardSlot>>& slots();
  void RecvSlotFakeUnitVisibility(int slot, bool visibility);

  HostCall<uint8_t, bool> _setSlotFakeUnitVisibility{this, &UnitSlotSyncer::RecvSlotFakeUnitVisibility};
  std::optional<std::vector<Ref<GuardSlot>>> rawSlots;
};
