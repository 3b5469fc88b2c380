#include "common/scene/pool_manager.h"

#include "common/scene/pool.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/pool_records.h"
#include "world/biome/biome_holder.h"

REFLECT(PoolRequests, Asset) { FIELD(requestedPrefabs); }

REFLECT(PoolManager, Manager) {
  FIELD(poolRequests);
  FIELD(learningMode);
}

void PoolManager::Init() {
  NetworkBigBoss::OnNetworkPresenceChange.Subscribe(this, &PoolManager::OnNetChange);
  InitPools();
}

void PoolManager::InitPools() {
  cachedPools.clear();
  cachedNamePoolPairs.clear();
  cachedSyncIdPoolPairs.clear();
  CreateAndInitializePoolsFromCollection("Common");
  if (BiomeHolder::Inst()) CreateAndInitializePoolsFromCollection(BiomeHolder::Inst()->GetBiomePathByIndex());
}

void PoolManager::CreateAndInitializePoolsFromCollection(const std::string& folder) {
  for (const Ref<Pool>& definition : Content::LoadAll<Pool>(Format("{0}/{1}", OBJECT_POOLS_PATH, folder))) {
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
  const auto clash = std::ranges::find_if(cachedPools, [&](const Ref<Pool>& other) {
    return other->syncID == pool->syncID && (other->sync || pool->sync);
  });
  if (clash != cachedPools.end()) {
    Log::Fault(
        "Found synced pool with same id! {0} and {1} both have same id {2}. This is a critical error and must be "
        "fixed!",
        *clash, pool, pool->syncID);
  }
  cachedPools.push_back(pool);
  cachedNamePoolPairs.try_emplace(pool->prefab->name(), pool);
  if (pool->sync && pool->syncID != 0) cachedSyncIdPoolPairs.try_emplace(pool->syncID, pool);
  pool->Init();
}

void PoolManager::OnLevelLoaded() {
  for (const Ref<Pool>& pool : cachedPools) pool->DoPreload();
}

void PoolManager::OnUpdate() {
  for (const Ref<Pool>& pool : cachedPools) pool->DoUpdate();
  // By index, since a despawn may spawn something new to learn.
  for (size_t i = 0; i < _learnedPools.size(); ++i) _learnedPools[i]->DoUpdate();
}

void PoolManager::ResetPools() {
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
  _learnedPools.push_back(pool);
  return pool;
}

void PoolManager::CreateRequestedPools() {
  for (const Ref<SceneObject>& prefab : std::exchange(poolRequests->requestedPrefabs, {})) {
    if (!Pool::GetPoolFromPrefabAsset(prefab)) CreatePoolFor(prefab);
  }
  std::vector<Ref<Pool>> pools = GetComponentsInChildren<Pool>();
  std::ranges::stable_sort(pools, {}, [](const Ref<Pool>& pool) { return pool->name(); });
  for (const Ref<Pool>& pool : pools) pool->object()->SetSiblingIndex(pool->parent()->childCount() - 1);
}

void PoolManager::OnNetChange() {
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
  const Ref<Pool> pool = GetPoolBySyncID(status.poolID);
  if (!pool) return Log::Error("Couldn't find pool with ID {0} during catchup", status.poolID);
  pool->UpdateFromStatus(status);
}

void PoolManager::SpawnObjectFromNetwork(const PoolSpawn& spawnInfo) {
  const Ref<Pool> pool = GetPoolBySyncID(spawnInfo.poolID);
  if (pool) pool->FastSpawn({spawnInfo.posX, spawnInfo.posY, spawnInfo.posZ}, 0.f, nullptr, spawnInfo.dynSyncID, true);
}

void PoolManager::DespawnObjectFromNetwork(const PoolDespawn& despawnInfo) {
  const Ref<SceneObject> instance = NetworkPostbox::GetObjectFromID(despawnInfo.dynSyncID, CRPCType::Dynamic);
  if (!instance) return NetLog::Warning("Received a despawn for the unknown object {0}", despawnInfo.dynSyncID);

  // Both peers may come to despawn an instance in the same moment.
  const Ref<Pool> pool = Pool::GetPoolFromPrefabInstance(instance);
  if (pool && pool->sync) Pool::Despawn(instance, false);
}

void PoolManager::PrintQuickSyncStatus() const {
  std::string line = "Sync Pool Status: ";
  for (const Ref<Pool>& pool : cachedPools) {
    if (pool->sync) line += Format("'{0}': {1}, ", pool->prefab, pool->total());
  }
  line.resize(line.size() - 2);
  Log::Info("{0}", line);
}
