/*
 * Builds pools from content, ticks them and passes the peer's messages on to them. AddPool copies
 * each definition under the manager's object and files the copy in a list, by template name and,
 * if synced, by sync id. Pools made for templates without one go into a list of their own, which
 * OnUpdate ticks as well. A spawn from the network finds its pool by sync id, whereas a despawn
 * finds the instance by net id and leaves the pool to Pool::Despawn.
 */
#include "common/scene/pool_manager.h"

#include "common/scene/pool.h"
#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/pool_records.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_object_pools.h"

REFLECT(PoolRequests, Asset) { FIELD(requestedPrefabs); }

REFLECT(PoolManager, Manager) {
  FIELD(particlePools);
  FIELD(poolRequests);
  FIELD(learningMode);
}

void PoolManager::Init() {
  NetworkBigBoss::OnNetworkPresenceChange.Subscribe(this, &PoolManager::OnNetChange);
  // Without the main scene nothing is built yet; OnLevelLoaded makes up for it when it finds the
  // list empty.
  if (Scenes::Find(ProgramDirector::MainScene)) InitPools();
}

void PoolManager::InitPools() {
  cachedPools.clear();
  cachedNamePoolPairs.clear();
  cachedSyncIdPoolPairs.clear();
  // These come before the biome's pools and so win a shared name or sync id, because try_emplace
  // keeps the entry that is already there.
  CreateAndInitializePoolsFromCollection(particlePools);
  // Every biome has its collection, empty or not: one that is missing is an error in the content.
  if (const Ref<BiomeHolder> biomes = BiomeHolder::Inst()) {
    CreateAndInitializePoolsFromCollection(
        Content::Load<BiomeObjectPools>(Format("{0}/{1}", OBJECT_POOLS_PATH, biomes->GetBiomePathByIndex())));
  }
}

void PoolManager::CreateAndInitializePoolsFromCollection(Ref<BiomeObjectPools> collection) {
  if (!collection) return;
  for (const Ref<Pool>& definition : collection->biomeObjectPools) {
    // Caught for each definition, so that one that throws does not keep the rest of the collection
    // from being built.
    try {
      AddPool(definition);
    } catch (const std::exception& error) {
      Log::Fault("Exception Occurred while initializing pool ({0}) - \n{1}", definition, error);
    }
  }
}

void PoolManager::AddPool(Ref<Pool> definition) {
  const Ref<Pool> pool = Instantiate(definition, object());
  pool->SetName();
  // The search runs before the new pool joins the list, or it would find itself. Pools that share
  // an id are reported only if one of the two is synced, so unsynced pools may all stay at 0.
  const auto clash =
      std::ranges::find_if(cachedPools, [&](const Ref<Pool>& other) { return other->syncID == pool->syncID; });
  if (clash != cachedPools.end() && ((*clash)->sync || pool->sync)) {
    Log::Fault(
        "Found synced pool with same id! {0} and {1} both have same id {2}. This is a critical error and must be "
        "fixed!",
        *clash, pool, pool->syncID);
  }
  cachedPools.push_back(pool);
  cachedNamePoolPairs.try_emplace(pool->prefab->name(), pool);
  // A synced pool with id 0 is left out of this table, so GetPoolBySyncID does not find it.
  if (pool->sync && pool->syncID != 0) cachedSyncIdPoolPairs.try_emplace(pool->syncID, pool);
  pool->Init();
}

void PoolManager::OnLevelLoaded() {
  if (cachedPools.empty()) InitPools();
  for (const Ref<Pool>& pool : cachedPools) pool->DoPreload();
}

void PoolManager::OnUpdate() {
  for (const Ref<Pool>& pool : cachedPools) pool->DoUpdate();
  // The learned pools too, or their delayed despawns would never come. By index, since a despawn may spawn something
  // new to learn.
  for (size_t i = 0; i < _learnedPools.size(); ++i) _learnedPools[i]->DoUpdate();
}

void PoolManager::ResetPools() {
  if (cachedPools.empty()) InitPools();
  for (const Ref<Pool>& pool : cachedPools) pool->Reset();
  Pool::ResetOrigins();
}

Ref<Pool> PoolManager::GetPoolByPrefabName(const std::string& name) const {
  return cachedNamePoolPairs.contains(name) ? cachedNamePoolPairs.at(name) : nullptr;
}

Ref<Pool> PoolManager::GetPoolBySyncID(int syncID) const {
  return cachedSyncIdPoolPairs.contains(syncID) ? cachedSyncIdPoolPairs.at(syncID) : nullptr;
}

Ref<Pool> PoolManager::CreatePoolFor(Ref<SceneObject> prefab) {
  const Ref<Pool> pool = SceneObject::Create(prefab->name(), object())->AddComponent<Pool>();
  pool->Init(prefab);
  pool->SetName();
  // Not entered in cachedPools or the lookup tables: GetPoolByPrefabName does not find a learned
  // pool, and GetPoolStatuses does not report it.
  _learnedPools.push_back(pool);
  return pool;
}

void PoolManager::CreateRequestedPools() {
  for (const Ref<SceneObject>& prefab : std::exchange(poolRequests->requestedPrefabs, {})) {
    const auto serves = [&](const Ref<Pool>& pool) { return pool->prefab == prefab; };
    if (std::ranges::none_of(GetComponentsInChildren<Pool>(true), serves)) CreatePoolFor(prefab);
  }
  std::vector<Ref<Pool>> pools = GetComponentsInChildren<Pool>(true);
  std::ranges::stable_sort(pools, {}, [](const Ref<Pool>& pool) { return pool->name(); });
  // Each pool in turn becomes the last sibling, which leaves them in name order: B, A, C turns
  // into B, C, A, then C, A, B, then A, B, C.
  for (const Ref<Pool>& pool : pools) pool->object()->SetSiblingIndex(pool->parent()->childCount() - 1);
}

void PoolManager::OnNetChange() {
  // Goes on only where this peer has world authority and no client is present, which is when idle
  // instances under a client's ids have no other side left.
  if (!NetworkBigBoss::HasWorldAuth() || NetworkBigBoss::IsClientPresent()) return;
  for (const Ref<Pool>& pool : cachedPools) pool->OnClientDisconnect();
}

std::vector<PoolStatus> PoolManager::GetPoolStatuses() const {
  std::vector<PoolStatus> statuses;
  for (const Ref<Pool>& pool : cachedPools) {
    if (pool->sync) statuses.push_back(pool->GetPoolStatus());
  }
  return statuses;
}

void PoolManager::UpdatePool(const PoolStatus& status) {
  const auto hasID = [&](const Ref<Pool>& pool) { return pool->syncID == status.poolID; };
  const auto pool = std::ranges::find_if(cachedPools, hasID);
  if (pool == cachedPools.end()) return Log::Error("Couldn't find pool with ID {0} during catchup", status.poolID);
  (*pool)->UpdateFromStatus(status);
}

void PoolManager::SpawnObjectFromNetwork(const PoolSpawn& spawnInfo) {
  const Ref<Pool> pool = GetPoolBySyncID(spawnInfo.poolID);
  if (!pool) return;
  const Ref<SceneObject> instance =
      pool->FastSpawn({spawnInfo.posX, spawnInfo.posY, spawnInfo.posZ}, 0.f, nullptr, spawnInfo.dynSyncID, true);
  if (instance) pool->LinkOriginIfNotLinked(instance);
}

void PoolManager::DespawnObjectFromNetwork(const PoolDespawn& despawnInfo) {
  const Ref<SceneObject> instance = NetworkPostbox::GetObjectFromID(despawnInfo.dynSyncID, CRPCType::Dynamic);
  if (!instance) return NetLog::Warning("Received a despawn for the unknown object {0}", despawnInfo.dynSyncID);
  // False keeps the despawn on this peer; the sender has already done its own.
  Pool::Despawn(instance, false);
}

void PoolManager::PrintQuickSyncStatus() const {
  std::string line = "Sync Pool Status: ";
  for (const Ref<Pool>& pool : cachedPools) {
    if (pool->sync) line += Format("'{0}': {1}, ", pool->prefab, pool->total());
  }
  // Cuts the last ", ". With no synced pool it cuts the ": " of the heading instead, so the string
  // is never too short.
  line.resize(line.size() - 2);
  Log::Error("{0}", line);
}
