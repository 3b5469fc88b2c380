/*
 * Keeps the instances of a synced pool matched between two peers by net id. AttemptSpawnSync
 * registers an instance and announces its id, and the other peer spawns under that id as a
 * receipt, which is not announced again. For catching up, GetPoolStatus lists the spawned
 * instances and UpdateFromStatus replays them as receipts. Once the client is gone,
 * OnClientDisconnect removes the idle instances that carry its ids.
 */
#include "common/scene/pool.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/pool_records.h"
#include "net/rpcable.h"
#include "net/sync/position_sync.h"

// An instance keeps its net id while it is idle. Each peer therefore reuses only those whose ids it gave out itself,
// and the other peer, told the id, picks the same one.
bool Pool::IsOwnSide(Ref<SceneObject> idle) const {
  if (!sync) return true;
  const CRPCHeaderRef header = NetworkPostbox::GetHeaderFromDynamicObject(idle, true);
  // The host takes host ids and the client takes the others: on a client a host id compares true
  // with false and is passed over. An instance without a header is free to either.
  return !header || NetworkPostbox::IsHostNetId(header->netID) == NetworkBigBoss::HasWorldAuth();
}

Ref<SceneObject> Pool::FindSpawned(int netID) const {
  if (!sync || netID == -1) return nullptr;
  const Ref<SceneObject> holder = NetworkPostbox::GetObjectFromID(netID, CRPCType::Dynamic);
  // An id may belong to an instance of another pool, and that one is not handed out here.
  return holder && GetPoolFromPrefabInstance(holder) == this ? holder : nullptr;
}

Ref<SceneObject> Pool::TakeIdleReceipt(int netID) {
  bool unregistered = false;
  // More than a test: it also logs each unregistered instance it meets and sets the flag, which is
  // why it is run over the active instances below just for its messages.
  const auto carries = [&](const Ref<SceneObject>& instance) {
    if (!instance) return false;
    const CRPCHeaderRef header = NetworkPostbox::GetHeaderFromDynamicObject(instance);
    if (!header) {
      Log::Error("Pool instance '{0}' has not yet registered with the network layer - is a reclaimation pending?",
                 instance->name());
      unregistered = true;
    }
    return header && header->netID == netID;
  };
  if (const auto found = std::ranges::find_if(_cache, carries); found != _cache.end()) {
    // Copied before the erase, which invalidates the iterator. The list and the set must lose the
    // instance together.
    const Ref<SceneObject> instance = *found;
    _cache.erase(found);
    _idle.erase(instance);
    return instance;
  }
  if (unregistered) Log::Error("Unregistered pool instance was likely our pool spawn target!");
  if (NetworkBigBoss::ShouldDisplayLog(NetworkingLogLevel::Info)) {
    Log::Error("Couldn't find target NetID on sync receipt spawn! Attempting to spawn fresh...");
  }
  // One that the peer already spawned was handed back before this walk; here only the unregistered are told.
  for (const Ref<SceneObject>& spawned : _activeCache) carries(spawned);
  return nullptr;
}

CRPCHeaderRef Pool::RegisterPoolInstance(Ref<SceneObject> newObj, int netIDOverride) {
  // -1 means that no id was sent. A receipt passes the peer's id instead, so that both sides name
  // the instance alike.
  return netIDOverride == -1 ? NetworkPostbox::RegisterObject(newObj, CRPCType::Dynamic)
                             : NetworkPostbox::RegisterObject(newObj, netIDOverride, CRPCType::Dynamic);
}

CRPCHeaderRef Pool::AttemptSpawnSync(Ref<SceneObject> newObj, int netIDOverride, bool syncReceipt,
                                     bool activateAfterRegistration) {
  const CRPCHeaderRef header = sync ? RegisterPoolInstance(newObj, netIDOverride) : nullptr;
  if (sync && !header && !syncReceipt) Log::Error("Failed to register sync pool instance '{0}'!", newObj);

  // Sent before the activation below, so that whatever the components send on being enabled
  // follows the spawn message.
  if (header && !syncReceipt && NetworkBigBoss::IsPeerListening()) AnnounceSpawn(newObj, header->netID);
  if (activateAfterRegistration) newObj->SetActive(true);
  if (!sync || !newObj || !NetworkBigBoss::IsOnline()) return header;

  if (syncReceipt) {
    // Linked before the listeners run, so that one of them can already reach the pool, for
    // instance to despawn the instance.
    LinkOriginIfNotLinked(newObj);
    for (const Ref<INetSpawnable>& listener : newObj->GetComponents<INetSpawnable>()) listener->OnRemoteSpawn();
  } else if (const auto positionSync = newObj->GetComponent<PositionSync>();
             positionSync && !NetworkBigBoss::HasWorldAuth()) {
    positionSync->SetSyncAndRemote(true, true);  // a client moves what it has spawned
  }
  return header;
}

void Pool::AnnounceSpawn(Ref<SceneObject> instance, int netID) const {
  const Vector3 place = instance->position();
  // The sign of the x scale travels as a flag: a scale of -1.5 sends false, and the size itself is
  // not sent.
  NetworkPostbox::SendPoolSpawn(
      {syncID, netID, GetIndex(instance), place.x, place.y, place.z, instance->localScale().x > 0.f});
}

void Pool::AnnounceDespawn(Ref<SceneObject> clone) {
  // An instance without a header has no id to send, so its despawn stays local.
  if (const CRPCHeaderRef header = NetworkPostbox::GetHeaderFromDynamicObject(clone)) {
    NetworkPostbox::SendPoolDespawn({header->netID});
  }
}

void Pool::ResetPositionSender(Ref<SceneObject> clone) {
  if (!clone || !NetworkBigBoss::IsOnline()) return;
  if (const auto positionSync = clone->GetComponent<PositionSync>()) {
    // Whatever the last use set, the state is on again for the peer with world authority and off
    // for the other.
    positionSync->SetLocalSyncState(NetworkBigBoss::HasWorldAuth(), true);
  }
}

bool Pool::IsLeftOverFromClient(Ref<SceneObject> instance) {
  return NetworkBigBoss::HasWorldAuth() && !NetworkBigBoss::IsClientPresent() &&
         !NetworkPostbox::IsHostNetId(NetworkPostbox::GetNetID(instance));
}

void Pool::Discard(Ref<SceneObject> instance) {
  // Comes first, while the object is still there to look its header up by.
  NetworkPostbox::DeregisterObject(NetworkPostbox::GetHeaderFromDynamicObject(instance));
  instance->SetActive(false);
  Destroy(instance);
}

void Pool::OnClientDisconnect() {
  if (!sync) return;
  // Walks a copy, because the body erases from the list. Only idle instances are handled; spawned
  // ones stay where they are.
  for (const Ref<SceneObject>& instance : std::vector(_cache)) {
    if (!instance || NetworkPostbox::IsHostNetId(NetworkPostbox::GetNetID(instance))) continue;
    ForgetOrigin(instance);
    std::erase(_cache, instance);
    _idle.erase(instance);
    Discard(instance);
  }
}

PoolStatus Pool::GetPoolStatus() const {
  PoolStatus status{syncID};
  // The index counts entries that are skipped too: if the second of three is null, the items carry
  // 0 and 2.
  for (int index = 0; index < std::ssize(_activeCache); ++index) {
    const Ref<SceneObject> instance = _activeCache[index];
    const int netID = NetworkPostbox::GetNetID(instance);
    if (!instance) {
      Log::Error("Pool instance is null! Pool type '{0}'", prefab);
    } else if (netID == -1) {
      Log::Error(instance, "Header pulled from Postbox for this pool entry is null!");
    } else {
      const Vector3 place = instance->position();
      PoolItemStatus item{index,   netID,   instance->activeSelf(),        place.x,
                          place.y, place.z, instance->localScale().x > 0.f};
      for (const Ref<IRPCable>& component : instance->GetComponents<IRPCable>()) {
        item.componentData.push_back(component->GatherCatchupData());
      }
      status.items.push_back(std::move(item));
    }
  }
  return status;
}

void Pool::UpdateFromStatus(const PoolStatus& status) {
  if (status.poolID != syncID) return;
  int activeCount = 0;
  for (const PoolItemStatus& item : status.items) {
    if (NetworkPostbox::GetObjectFromID(item.dynSyncID, CRPCType::Dynamic)) continue;  // it came with the island
    const Ref<SceneObject> instance = FastSpawn({item.posX, item.posY, item.posZ}, 0.f, nullptr, item.dynSyncID, true);
    if (!instance) continue;
    // A reused instance may still be mirrored, so the sign is set afresh: -1.2 facing right
    // becomes 1.2, and 1.2 facing left becomes -1.2.
    instance->setLocalScaleX(std::abs(instance->localScale().x) * (item.facingRight ? 1.f : -1.f));
    activeCount += item.itemActive;

    const size_t componentCount = instance->GetComponents<IRPCable>().size();
    // The data is applied as a whole or not at all: three entries for two components give a
    // warning, and the instance stays spawned without them.
    if (item.componentData.size() != componentCount) {
      Log::Warning("Received information for {0} rpc components, but found {1}", item.componentData.size(),
                   componentCount);
    } else if (const CRPCHeaderRef header = NetworkPostbox::GetHeaderFromDynamicObject(instance)) {
      header->CatchupCRPC(item.componentData);
      LinkOriginIfNotLinked(instance);
    }
  }
  if (activeCount > 0 && NetworkBigBoss::ShouldDisplayLog(NetworkingLogLevel::Info)) {
    Log::Error("Pool for prefab '{0}' received {1} active objects.", prefab, activeCount);
  }
}
