#include "common/scene/pool.h"

#include "common/scene/managers.h"
#include "common/scene/pool_manager.h"
#include "common/units/component_cacher.h"
#include "engine/render/particle_system.h"
#include "net/network_big_boss.h"
#include "saves/persistent.h"
#include "services/audio/audio_emitter.h"
#include "world/biome/biome_data.h"
#include "world/world.h"

REFLECT(Pool, Component) {
  FIELD(prefab);
  FIELD(preload);
  FIELD(sync);
  FIELD(syncID);
  FIELD(capacity);
  FIELD(expendable);
  FIELD(verbose);
}

namespace {

std::unordered_map<Ref<SceneObject>, Ref<Pool>> poolsByPrefab;
std::unordered_map<std::string, Ref<Pool>> poolsByPersistentPath;
std::unordered_map<Ref<SceneObject>, Ref<Pool>> origin;

template <class Key>
Ref<Pool> Lookup(const std::unordered_map<Key, Ref<Pool>>& pools, const Key& key) {
  const auto entry = pools.find(key);
  return entry != pools.end() ? entry->second : nullptr;
}

void Place(Ref<SceneObject> instance, Vector3 position, float rotation, Ref<SceneObject> parent) {
  if (instance->parent() != parent) instance->SetParent(parent, false);
  instance->setLocalPosition(position);
  instance->setLocalRotation(rotation);
}

/// Its hooks run only once it stands where it belongs.
Ref<SceneObject> InstantiateAt(Ref<SceneObject> prefab, std::string name, Vector3 position, float rotation,
                               Ref<SceneObject> parent) {
  const Ref<SceneObject> instance = Instantiate(prefab, Placement{.parent = parent, .active = false});
  instance->setName(std::move(name));
  Place(instance, position, rotation, parent);
  return instance;
}

Ref<Pool> LearnPool(Ref<SceneObject> prefab) {
  const Ref<PoolManager> pools = Managers::InstExists() ? Managers::Inst()->pools : nullptr;
  if (!pools || !pools->learningMode) return nullptr;
  Log::Info("Requesting Pool for {0}", prefab);
  if (pools->poolRequests) pools->poolRequests->requestedPrefabs.push_back(prefab);
  return pools->CreatePoolFor(prefab);
}

}  // namespace

// ---- By template and by instance

Ref<SceneObject> Pool::SpawnGO(Ref<SceneObject> prefab, Vector3 position, float rotation, Ref<SceneObject> parent,
                               bool allowInstantiate) {
  prefab = BiomeData::GetAssetSwap(prefab->object());
  Ref<Pool> pool = GetPoolFromPrefabAsset(prefab);
  if (!pool && !allowInstantiate) pool = LearnPool(prefab);

  Ref<SceneObject> instance;
  if (pool) {
    instance = pool->FastSpawn(position, rotation, parent);
  } else if (allowInstantiate) {
    instance = InstantiateAt(prefab, prefab->name(), position, rotation, parent);
    instance->SetActive(prefab->activeSelf());
  } else {
    Log::Error("Pool not found for {0} but allowCreatePool/allowInstantiate is false.", prefab);
  }
  if (instance && World::Current()) World::Current()->ImproveCharacterNameReadability(instance);
  return instance;
}

Ref<Pool> Pool::TryDespawn(Ref<SceneObject> clone, float delay) {
  const Ref<Pool> pool = GetPoolByInstance(clone);
  if (pool) pool->FastDespawn(clone, delay);
  return pool;
}

void Pool::Despawn(Ref<SceneObject> clone, bool syncDespawn) {
  const Ref<Pool> pool = TryDespawn(clone);
  if (pool && syncDespawn) pool->AnnounceDespawn(clone);
  ResetPositionSender(clone);
}

void Pool::DespawnOrDestroy(Ref<SceneObject> clone, float delay) {
  if (!GetPoolByInstance(clone)) {
    Destroy(clone, delay);
  } else if (delay > 0.f) {
    Despawn(clone, delay);
  } else {
    Despawn(clone);
  }
}

void Pool::DespawnOrDestroyImmediate(Ref<SceneObject> clone) {
  if (!TryDespawn(clone)) DestroyImmediate(clone);
}

Ref<Pool> Pool::GetPoolFromPrefabAsset(Ref<SceneObject> prefab) { return Lookup(poolsByPrefab, prefab); }

Ref<Pool> Pool::GetPoolFromPrefabInstance(Ref<SceneObject> instance) { return Lookup(origin, instance); }

Ref<Pool> Pool::GetPoolByInstance(Ref<SceneObject> instance) {
  if (!instance) return nullptr;
  if (const Ref<Pool> pool = GetPoolFromPrefabInstance(instance)) return pool;
  const Ref<Persistent> persistent = instance->GetComponent<Persistent>();
  return persistent ? Lookup(poolsByPersistentPath, persistent->templatePath()) : nullptr;
}

void Pool::ResetOrigins() { origin.clear(); }

// ---- Spawning

Ref<SceneObject> Pool::FastSpawn(Vector3 position, float rotation, Ref<SceneObject> parent, int netID,
                                 bool syncReceipt) {
  if (verbose) Log::Info("{0} spawning instance", name());
  position = glm::mix(position, Vector3(0.f), glm::isnan(position));
  if (!syncReceipt) netID = -1;

  if (const Ref<SceneObject> spawned = FindSpawned(netID)) {
    NetLog::Error("Found target spawn instance {0} with netID {1} in the active cache! Returning existing reference...",
                  spawned, netID);
    Place(spawned, position, rotation, parent);
    spawned->SetActive(true);
    return spawned;
  }

  Ref<SceneObject> instance = TakeIdle(netID);
  if (!instance && syncReceipt && sync) ReportMissedReceipt();
  const bool isFull = _cache.empty() && capacity > 0 && _total >= capacity;
  if (!instance && isFull && !expendable) {
    Log::Error("{0} is full, and has no instance to give", name());
    return nullptr;
  }
  if (!instance && isFull) instance = TakeOverOldest();
  if (instance) {
    Place(instance, position, rotation, parent);
    Enlist(instance);
  } else {
    instance = FastClone(position, rotation, parent);
    if (!instance || _idle.contains(instance)) return instance;  // it gave up as soon as it was enabled
  }
  AttemptSpawnSync(instance, netID, syncReceipt, true);
  onSpawnDelegates(instance);
  return instance;
}

void Pool::Enlist(Ref<SceneObject> instance) {
  _activeCache.push_back(instance);
  origin[instance] = this;
}

Ref<SceneObject> Pool::FastClone(Vector3 position, float rotation, Ref<SceneObject> parent) {
  const Ref<SceneObject> clone =
      InstantiateAt(_prefab, Format("{0} P{1}", _prefab, ++_total), position, rotation, parent);
  if (expendable) {
    const auto vacancy = std::ranges::find(_cycledCache, Ref<SceneObject>());
    (vacancy != _cycledCache.end() ? *vacancy : _cycledCache.emplace_back()) = clone;
  }
  Enlist(clone);
  if (Managers::InstExists() && Managers::Inst()->compCacher) Managers::Inst()->compCacher->CacheObject(clone);
  clone->SetActive(true);
  return clone;
}

Ref<SceneObject> Pool::TakeIdle(int netID) {
  const auto fits = [&](const Ref<SceneObject>& idle) { return idle && CanServeAs(idle, netID); };
  const auto found = std::find_if(_cache.rbegin(), _cache.rend(), fits);
  if (found == _cache.rend()) return nullptr;
  const Ref<SceneObject> instance = *found;
  _cache.erase(std::next(found).base());
  _idle.erase(instance);
  return instance;
}

Ref<SceneObject> Pool::TakeOverOldest() {
  Ref<SceneObject>& oldest = _cycledCache.at(_cycleIndex);
  _cycleIndex = (_cycleIndex + 1) % _cycledCache.size();
  std::erase(_activeCache, oldest);
  if (!oldest) oldest = nullptr;  // a vacancy, which the clone that replaces it will fill
  return oldest;
}

void Pool::LinkObject(Ref<SceneObject> obj) {
  Enlist(obj);
  if (NetworkBigBoss::HasWorldAuth()) AttemptSpawnSync(obj);
}

void Pool::LinkOriginIfNotLinked(Ref<SceneObject> obj) { origin.try_emplace(obj, this); }

int Pool::GetIndex(Ref<SceneObject> obj) const {
  const auto entry = std::ranges::find(_activeCache, obj);
  return entry != _activeCache.end() ? static_cast<int>(entry - _activeCache.begin()) : -1;
}

void Pool::DoPreload() {
  if (!_prefab || !NetworkBigBoss::HasWorldAuth()) return;
  while (_total < preload) FastPreload();
}

void Pool::FastPreload() {
  const Ref<SceneObject> instance = FastClone({}, 0.f, nullptr);
  if (!instance || _idle.contains(instance)) return;
  AttemptSpawnSync(instance);
  FastDespawn(instance);
  AnnounceDespawn(instance);
}

// ---- Despawning

void Pool::FastDespawn(Ref<SceneObject> clone, float delay) {
  if (verbose) Log::Info("{0} despawning instance {1}", name(), clone);
  if (_idle.contains(clone)) return Log::Error("Trying to despawn object({0}) that is already in pool", clone);
  if (delay > 0.f) return ScheduleDespawn(clone, delay);

  std::erase_if(_delayedDestructions, [&](const DelayedDestruction& pending) { return pending.clone == clone; });
  std::erase(_activeCache, clone);
  origin.erase(clone);
  if (IsLeftOverFromClient(clone)) {
    Discard(clone);
  } else {
    Park(clone);
  }
}

void Pool::Park(Ref<SceneObject> clone) {
  _cache.push_back(clone);
  _idle.insert(clone);
  clone->SetActive(false);
  if (clone && _idle.contains(clone) && activeInHierarchy()) clone->SetParent(object(), false);
}

void Pool::ScheduleDespawn(Ref<SceneObject> clone, float delay) {
  const auto pending = std::ranges::find(_delayedDestructions, clone, &DelayedDestruction::clone);
  if (pending == _delayedDestructions.end()) return _delayedDestructions.push_back({clone, delay});
  pending->life = delay;
  Log::Info(clone, "Extending time to despawn on Object {0} to {1}s", clone, delay);
}

void Pool::DoUpdate() {
  for (DelayedDestruction& pending : _delayedDestructions) pending.life -= Time::deltaTime();

  // A despawn may schedule or cancel others, so each search starts afresh.
  const auto isDue = [](const DelayedDestruction& pending) { return pending.life <= 0.f; };
  for (;;) {
    const auto due = std::find_if(_delayedDestructions.rbegin(), _delayedDestructions.rend(), isDue);
    if (due == _delayedDestructions.rend()) return;
    const Ref<SceneObject> clone = due->clone;
    _delayedDestructions.erase(std::next(due).base());
    if (!clone) continue;
    FastDespawn(clone);
    if (NetworkBigBoss::IsClientPresent()) AnnounceDespawn(clone);
    ResetPositionSender(clone);
  }
}

// ---- The pool's own life

void Pool::Init(Ref<SceneObject> newPrefab) {
  if (newPrefab) prefab = newPrefab;
  _prefab = BiomeData::GetAssetSwap(prefab->object());
  ServeTemplate(prefab, true);
  ServeTemplate(_prefab, false);
  Reset();
}

// A replacement that has a pool of its own keeps that one, whichever is built first.
void Pool::ServeTemplate(Ref<SceneObject> served, bool isOwn) {
  const Ref<Pool> rival = GetPoolFromPrefabAsset(served);
  if (rival && (!isOwn || rival->prefab == served)) return;
  poolsByPrefab[served] = this;
  if (const Ref<Persistent> persistent = served->GetComponent<Persistent>()) {
    poolsByPersistentPath[persistent->templatePath()] = this;
  }
}

void Pool::OnDisable() {
  const auto leadsHere = [this](const auto& entry) { return entry.second == this; };
  std::erase_if(poolsByPrefab, leadsHere);
  std::erase_if(poolsByPersistentPath, leadsHere);
}

void Pool::Reset() {
  for (const auto& instances : {_cache, _activeCache, object()->children()}) {
    for (const Ref<SceneObject>& instance : instances) Destroy(instance);
  }
  _delayedDestructions.clear();
  _cache.clear();
  _idle.clear();
  _activeCache.clear();
  _cycledCache.clear();
  _cycleIndex = 0;
  _total = 0;
}

void Pool::SetName() {
  const char* kind = prefab->GetComponent<AudioEmitter>()     ? "[Audio] "
                     : prefab->GetComponent<ParticleSystem>() ? "[PartSys] "
                                                              : "";
  const char* pattern = capacity != 0 ? "{0} (Pool {1}-{2}{3})" : preload > 0 ? "{0} (Pool {1}+)" : "{0} (Pool)";
  setName(Format(pattern, kind + prefab->name(), preload, capacity, expendable ? " EX" : ""));
}
