/*
 * Keeps one shield stand for a tower and carries that stand's network traffic. OnStart finds a
 * saved stand or spawns a new one, and ReassignSubShieldRef makes the tower the stand's sync
 * mediator. Where the world is decided, changes of the stand's status are sent through
 * _shieldStatus; a joining peer gets the whole state through the serialization pair instead. The
 * stand's calls can be handed over before or after the tower has its own table.
 */
#include "soldiers/tower_knight.h"

#include "common/units/util.h"
#include "economy/shops/payable_shield.h"
#include "net/network_big_boss.h"

REFLECT(TowerKnight, Component) { FIELD(shieldShopPrefab); }
REFLECT(TowerKnightData) {}

namespace {

constexpr Vector3 kStandOffset{0.f, 0.f, -0.001f};
// How far from the tower its stand is looked for.
constexpr float kSavedStandRange = 1.f;
constexpr float kHostsStandRange = 3.f;

}  // namespace

void TowerKnight::OnStart() {
  // ReassignSubShieldRef may have linked a stand before the start, and a second one must not be
  // spawned.
  if (shieldShopInst) return;
  // A loaded stand links itself to the tower a few frames later.
  if (!_justBuilt) shieldShopInst = FindSavedStand();
  if (!shieldShopInst) SpawnShield();
}

// Searches below the tower's parent, because SpawnShield places the stand beside the tower and not
// under it. Without a parent it finds nothing, and OnStart spawns a stand.
Ref<PayableShield> TowerKnight::FindSavedStand() const {
  if (!parent()) return nullptr;
  for (const Ref<PayableShield>& stand : parent()->GetComponentsInChildren<PayableShield>()) {
    if (std::abs(stand->x() - x()) <= kSavedStandRange) return stand;
  }
  return nullptr;
}

Ref<PayableShield> TowerKnight::FindStand(float range) const {
  return Util::FindClosest(x(), Scenes::FindComponents<PayableShield>(), [](const auto&) { return true; }, range);
}

void TowerKnight::SpawnShield() {
  const Ref<PayableShield> stand = Instantiate(shieldShopPrefab, position() + kStandOffset);
  stand->object()->SetParent(parent());
  ReassignSubShieldRef(stand);
}

void TowerKnight::ReassignSubShieldRef(Ref<PayableShield> stand) {
  shieldShopInst = stand;
  stand->syncSelf = false;
  stand->SetSyncMediator(this);
  // Only the deciding peer listens, so a status applied by RecvShieldStatus on the other is not
  // sent back.
  if (NetworkBigBoss::HasWorldAuth()) stand->OnStatusChanged.Subscribe(this, &TowerKnight::OnShieldStatusChanged);
}

void TowerKnight::PassthroughMediatedSyncs(Ref<IRPCable> component) {
  Log::Info(this, "Received mediated sync request for {0}", name());
  syncToMediate = component;
  // Without a table yet, the component waits in syncToMediate until BeginRegisteringRPCs picks it
  // up.
  if (!parentHeaderRef) return;
  Log::Info(this, "Immediately registering mediated syncs for {0}", name());
  RegisterMediatedSync();
}

bool TowerKnight::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  if (!IRPCable::BeginRegisteringRPCs(headerRef,
                                      "Attempting to re-register already registered component 'TowerKnight'!")) {
    return false;
  }
  if (syncToMediate) {
    Log::Error(this, "Registering mediated syncs");
    RegisterMediatedSync();
  }
  return true;
}

// On a client, both the catch-up and the stand itself ask for this.
void TowerKnight::RegisterMediatedSync() {
  // Callers make sure that a component is waiting. Taking it out of the slot keeps a later call
  // from entering it twice.
  const Ref<IRPCable> component = std::exchange(syncToMediate, nullptr);
  // A component that already has this table as its parent is in it and is not entered again.
  if (component->parentHeaderRef != parentHeaderRef) component->BeginRegisteringRPCs(parentHeaderRef);
  mediatedSync = component;
}

void TowerKnight::OnShieldStatusChanged(ShieldStandStatus) {
  // Until the client has caught up, changes are not sent singly; the state reaches it through
  // GetSerializationData.
  if (NetworkBigBoss::HasWorldAuth() && NetworkBigBoss::HasClientCaughtUp()) SendShieldStatus();
}

void TowerKnight::SendShieldStatus() { _shieldStatus.Send(shieldShopInst->status()); }

void TowerKnight::RecvShieldStatus(ShieldStandStatus status) {
  if (shieldShopInst) shieldShopInst->setStatus(status);
}

void TowerKnight::GetSerializationData() {
  // The flag tells the reader whether a stand's data follows. DeserializeFromData must read in
  // this same order.
  ByteBuffer::Write(bool(shieldShopInst));
  if (shieldShopInst) shieldShopInst->GetSerializationData();
}

void TowerKnight::DeserializeFromData() {
  bool hasStand = false;
  ByteBuffer::ReadInto(hasStand);
  if (!hasStand) return;
  const Ref<PayableShield> stand = FindStand(kHostsStandRange);
  if (!stand) {
    return Log::Error(
        this, "Could not find PayableShield for TowerKnight {0}. TowerKnight will moste likely not work for client!",
        name());
  }
  ReassignSubShieldRef(stand);
  stand->DeserializeFromData();
}
