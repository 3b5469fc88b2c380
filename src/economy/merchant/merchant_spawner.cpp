/*
 * Sends the merchant out of his house once the realm is ready for him. A task started with the
 * component polls every frame, spawns him on the peer with world authority and tells the other
 * peer to make its own. Two records prevent a second merchant: the saved flag of this house and
 * the spawn state in the dominion.
 */
#include "economy/merchant/merchant_spawner.h"

#include "common/scene/managers.h"
#include "economy/merchant/merchant.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "wildlife/guide/tutorial_manager.h"
#include "world/world.h"

REFLECT(MerchantSpawnerData) { FIELD(hasSpawned); }

REFLECT(MerchantSpawner, Component) {}

namespace {

constexpr float DoorstepHeight = 0.875f;

}  // namespace

// A null spawner replaces the caller's parent by the house that is found; if none is found, the
// parent stays and the realm is marked as having no house.
Ref<Merchant> MerchantSpawner::SpawnMerchant(Ref<MerchantSpawner> spawner, Ref<SceneObject> parent) {
  if (!spawner) {
    spawner = Scenes::FindComponent<MerchantSpawner>();
    if (spawner) parent = spawner->object();
  }
  const Managers& managers = *Managers::Inst();
  const Ref<Merchant> prefab = managers.holder->merchant;
  const Ref<Merchant> merchant = Instantiate(prefab, prefab->position(), 0.f, managers.world->gameLayer);
  if (NetworkBigBoss::HasWorldAuth()) {
    if (parent) merchant->setPosition({parent->x(), DoorstepHeight, prefab->z()});
    if (spawner) spawner->_hasSpawned = true;
  }
  merchant->SetSpawner(spawner);
  managers.dominion->merchantSpawnState = spawner ? MerchantSpawnState::Spawned : MerchantSpawnState::NoHouse;
  return merchant;
}

bool MerchantSpawner::BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) {
  return IRPCable::BeginRegisteringRPCs(headerRef,
                                        "Attempted to re-register already registered RPC component 'MerchantSpawner'");
}

void MerchantSpawner::OnStart() {
  if (NetworkBigBoss::HasWorldAuth() && !_hasSpawned) StartSpawnMerchantRoutine();
}

void MerchantSpawner::OnDestroy() {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  if (NetworkBigBoss::IsClientPresent()) _destroyCall.Send();
  if (const Ref<Managers> managers = Managers::Inst())
    managers->dominion->merchantSpawnState = MerchantSpawnState::NoHouse;
}

// Online it also waits for the header, without which SpawnWhenReady would spawn him but send
// nothing to the peer.
bool MerchantSpawner::IsReadyToSpawn() const {
  const Managers& managers = *Managers::Inst();
  if (managers.tutorial && !managers.tutorial->isStartingTutorialComplete()) return false;
  if (!managers.dominion->castleBuilt) return false;
  return !NetworkBigBoss::IsOnline() || bool(parentHeaderRef);
}

Task MerchantSpawner::SpawnWhenReady() {
  while (!IsReadyToSpawn()) co_yield Task::NextFrame();
  // Checked after the wait, since the state may have changed in the meantime, for instance when
  // this house was destroyed.
  if (Managers::Inst()->dominion->merchantSpawnState != MerchantSpawnState::NotSpawned) co_return;
  if (!NetworkBigBoss::HasWorldAuth()) co_return;
  SpawnMerchant(this, object());
  if (parentHeaderRef) _spawnCall.Send();
}

void MerchantSpawner::RecvSpawnMerchant() {
  if (!_hasSpawned) SpawnMerchant(this, object());
}

SavedRecord MerchantSpawner::RetrieveData() { return MerchantSpawnerData{_hasSpawned}; }

// On the host only OnStart reads the flag, so a saved record must be applied before that to hold
// him back.
void MerchantSpawner::ApplyData(const SavedRecord& record) {
  _hasSpawned = record.As<MerchantSpawnerData>().hasSpawned;
}
