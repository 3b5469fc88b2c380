/*
 * Lends out instances of a template and takes them back, so that spawning can reuse parked objects
 * instead of cloning new ones. The static functions find the pool by template or by instance
 * through three maps that the pools share; the pool then runs TakeOrMake to spawn and FastDespawn
 * to take back. An instance is in `_activeCache` while it is out, and in both `_cache` and `_idle`
 * while it is parked. Init must claim the templates before a lookup can find the pool, and
 * DoUpdate must run for delayed despawns to happen. Enable and disable hooks may call back into
 * the pool, which is why many steps check `_idle` again.
 */
#include "common/scene/pool.h"

#include "common/scene/class_pool.h"
#include "common/scene/managers.h"
#include "common/scene/pool_manager.h"
#include "common/units/component_cacher.h"
#include "engine/render/particle_system.h"
#include "flow/program_director.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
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
// Which pool a lent instance goes back to. The entry is erased on despawn, so it must be made
// again each time a parked instance is lent out.
std::unordered_map<Ref<SceneObject>, Ref<Pool>> origin;

template <class Key>
Ref<Pool> Lookup(const std::unordered_map<Key, Ref<Pool>>& pools, const Key& key) {
  const auto entry = pools.find(key);
  return entry != pools.end() ? entry->second : nullptr;
}

// The parent is changed first, because the position and rotation that follow are relative to it.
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

// Gives null unless the pool manager is in learning mode. In that mode it notes the template among
// the requests, if there is a list for them, and makes a pool for it on the spot.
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
  // The biome's replacement is settled before the lookup, so the pool and a plain instantiation
  // both work from the same template.
  prefab = BiomeData::GetAssetSwap(prefab->object());
  Ref<Pool> pool = GetPoolFromPrefabAsset(prefab);
  if (!pool && !allowInstantiate) pool = LearnPool(prefab);

  Ref<SceneObject> instance;
  if (pool) {
    bool wasLinked = false;
    instance = pool->TakeOrMake(position, rotation, parent, -1, false, &wasLinked);
    if (instance && !pool->expendable && wasLinked && !NetworkBigBoss::HasClientCaughtUp()) {
      Log::Error("Origin already contains {0}", instance);
    } else if (instance && !pool->_idle.contains(instance)) {
      // TakeOrMake does not link an instance that it takes from the idle ones, so it is done here.
      // One that went back to the pool during its own spawn is left out, or a parked object would
      // count as lent.
      origin[instance] = pool;
    }
  } else if (allowInstantiate) {
    instance = InstantiateAt(prefab, prefab->name(), position, rotation, parent);
    // InstantiateAt leaves the copy inactive. Here it takes the template's own state, so an
    // inactive template gives an inactive object, whereas FastClone switches its clones on
    // regardless.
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
  if (syncDespawn && pool && pool->sync && NetworkBigBoss::IsOnline() &&
      (NetworkBigBoss::IsClientPresent() || !NetworkBigBoss::HasWorldAuth())) {
    AnnounceDespawn(clone);
  } else {
    ResetPositionSender(clone);
  }
}

void Pool::DespawnOrDestroy(Ref<SceneObject> clone, float delay) {
  const Ref<Pool> pool = GetPoolByInstance(clone);
  if (!pool) return Destroy(clone, delay);
  pool->FastDespawn(clone, delay);
  // With a delay the instance has only been scheduled. DoUpdate announces the despawn when the
  // time comes, so doing it here would tell the other peer too early.
  if (delay > 0.f) return;
  if (!pool) {
    Log::Error("Successfully despawned an instance '{0}' from its pool, but couldn't find a pool reference",
               clone ? clone->name() : std::string());
    return;
  }
  if (pool->sync && NetworkBigBoss::HasClientCaughtUp()) AnnounceDespawn(clone);
  ResetPositionSender(clone);
}

void Pool::DespawnOrDestroyImmediate(Ref<SceneObject> clone) {
  if (!TryDespawn(clone)) DestroyImmediate(clone);
}

Ref<Pool> Pool::GetPoolFromPrefabAsset(Ref<SceneObject> prefab) { return Lookup(poolsByPrefab, prefab); }

Ref<Pool> Pool::GetPoolFromPrefabInstance(Ref<SceneObject> instance) { return Lookup(origin, instance); }

// The origin is the direct answer. An instance without one, for example after ResetOrigins, can
// still be traced through the template path of its Persistent, if it has that component.
Ref<Pool> Pool::GetPoolByInstance(Ref<SceneObject> instance) {
  if (!instance) return nullptr;
  if (const Ref<Pool> pool = GetPoolFromPrefabInstance(instance)) return pool;
  const Ref<Persistent> persistent = instance->GetComponent<Persistent>();
  return persistent ? Lookup(poolsByPersistentPath, persistent->templatePath()) : nullptr;
}

void Pool::ResetOrigins() { origin.clear(); }

void Pool::ForgetOrigin(Ref<SceneObject> instance) { origin.erase(instance); }

// ---- Spawning

Ref<SceneObject> Pool::FastSpawn(Vector3 position, float rotation, Ref<SceneObject> parent, int netID,
                                 bool syncReceipt) {
  const Ref<SceneObject> instance = TakeOrMake(position, rotation, parent, netID, syncReceipt);
  // Also one that a caller spawns straight from its pool goes back to it.
  if (instance && !_idle.contains(instance)) LinkOriginIfNotLinked(instance);
  return instance;
}

// Uses an idle instance if one suits, otherwise a new clone or, in a full expendable pool, the one
// whose turn it is in the cycle. The result is null when a full pool has nothing to give. The
// result may also be parked already, so callers check `_idle` before they link it.
Ref<SceneObject> Pool::TakeOrMake(Vector3 position, float rotation, Ref<SceneObject> parent, int netID,
                                  bool syncReceipt, bool* wasLinked) {
  if (verbose) Log::Info("{0} spawning instance", name());
  // Replaces each component that is not a number with 0 and keeps the others: (NaN, 2, 5) becomes
  // (0, 2, 5).
  position = glm::mix(position, Vector3(0.f), glm::isnan(position));
  if (!syncReceipt) netID = -1;  // registering it afresh gives it the next dynamic id

  // Two objects behind one id would each take the other's calls, so the peer's id is never cloned a second time.
  if (const Ref<SceneObject> spawned = syncReceipt ? FindSpawned(netID) : nullptr) {
    Log::Error("Found target spawn instance {0} with netID {1} in the active cache! Returning existing reference...",
               spawned, netID);
    Place(spawned, position, rotation, parent);
    spawned->SetActive(true);
    return spawned;
  }

  Ref<SceneObject> instance;
  // The capacity matters only when nothing is idle, and below 1 it means no limit. With a capacity
  // of 3 and a `_total` of 3, an expendable pool reuses an instance that is still out, and another
  // pool refuses the spawn.
  if (_cache.empty()) {
    if (capacity < 1 || _total < capacity) {
      if (syncReceipt && NetworkBigBoss::ShouldDisplayLog(NetworkingLogLevel::Info)) {
        Log::Error("Couldn't find target NetID on sync receipt spawn - cache is empty! Attempting to spawn fresh...");
      }
    } else if (expendable) {
      instance = TakeOverOldest();
    } else {
      Log::Error("{0} is full, and has no instance to give", name());
      return nullptr;
    }
  } else {
    instance = syncReceipt ? TakeIdleReceipt(netID) : TakeIdle();
    if (instance && wasLinked) *wasLinked = origin.contains(instance);
  }

  // Reached with null in three ways: there was room for a new clone, no idle instance suited, or
  // the slot whose turn it was held a destroyed object.
  if (!instance) {
    instance = FastClone(position, rotation, parent);
    if (!instance || _idle.contains(instance)) return instance;  // it gave up as soon as it was enabled
  }
  Place(instance, position, rotation, parent);
  _activeCache.push_back(instance);
  AttemptSpawnSync(instance, netID, syncReceipt, true);
  // Called last, so the listeners see an instance that is placed, listed as active and through the
  // spawn sync.
  onSpawnDelegates(instance);
  return instance;
}

// Enters the clone in the cycle and in `origin` before switching it on, because its enable hooks
// run inside SetActive and may already despawn it. The caller must therefore expect a clone that
// is parked or destroyed.
Ref<SceneObject> Pool::FastClone(Vector3 position, float rotation, Ref<SceneObject> parent) {
  const Ref<SceneObject> clone =
      InstantiateAt(_prefab, Format("{0} P{1}", _prefab, ++_total), position, rotation, parent);
  if (expendable) {
    // Fills an emptied slot before adding a new one. With the slots A, none, C the new clone takes
    // the middle one, and the cycle stays three long.
    const auto vacancy = std::ranges::find(_cycledCache, Ref<SceneObject>());
    (vacancy != _cycledCache.end() ? *vacancy : _cycledCache.emplace_back()) = clone;
  }
  origin[clone] = this;  // its own enable hooks may send it back
  clone->SetActive(true);
  if (clone && Managers::InstExists() && Managers::Inst()->compCacher) Managers::Inst()->compCacher->CacheObject(clone);
  return clone;
}

// Searches from the back, so the instance parked last is reused first, and passes over destroyed
// ones and those that fail IsOwnSide.
Ref<SceneObject> Pool::TakeIdle() {
  const auto fits = [&](const Ref<SceneObject>& idle) { return idle && IsOwnSide(idle); };
  const auto found = std::find_if(_cache.rbegin(), _cache.rend(), fits);
  if (found == _cache.rend()) return nullptr;
  const Ref<SceneObject> instance = *found;
  // Turns the reverse iterator into a forward one to the same element. In A, B, C with B found,
  // `found.base()` points at C, and the extra step brings it back to B.
  _cache.erase(std::next(found).base());
  _idle.erase(instance);
  return instance;
}

// Hands out the slots in turn: with three of them 0, 1, 2 and then 0 again. It is called only when
// nothing is idle. The instance leaves `_activeCache` because TakeOrMake appends it again, and
// would otherwise list it twice.
Ref<SceneObject> Pool::TakeOverOldest() {
  // A destroyed instance leaves a vacancy, which the clone that replaces it fills.
  Ref<SceneObject>& oldest = _cycledCache.at(_cycleIndex);
  _cycleIndex = (_cycleIndex + 1) % _cycledCache.size();
  std::erase(_activeCache, oldest);
  // Storing a plain null in place of the reference to a destroyed object lets FastClone's search
  // for an empty Ref find this slot.
  if (!oldest) oldest = nullptr;
  return oldest;
}

// Takes in an object that the pool did not clone. It replaces an earlier origin, where
// LinkOriginIfNotLinked would keep it, and neither `_total` nor the cycle counts the object.
void Pool::LinkObject(Ref<SceneObject> obj) {
  origin[obj] = this;
  _activeCache.push_back(obj);
  if (NetworkBigBoss::HasWorldAuth()) AttemptSpawnSync(obj);
}

void Pool::LinkOriginIfNotLinked(Ref<SceneObject> obj) { origin.try_emplace(obj, this); }

// The place among the active instances, or -1. It shifts when an earlier instance leaves the list,
// so it should not be kept.
int Pool::GetIndex(Ref<SceneObject> obj) const {
  const auto entry = std::ranges::find(_activeCache, obj);
  return entry != _activeCache.end() ? static_cast<int>(entry - _activeCache.begin()) : -1;
}

// Each round raises `_total` through FastClone, so a clone that gives itself up while being
// enabled still counts towards `preload`.
void Pool::DoPreload() {
  if (!_prefab || !NetworkBigBoss::HasWorldAuth()) return;
  while (_total < preload) FastPreload();
}

void Pool::FastPreload() {
  const Ref<SceneObject> instance = FastClone({}, 0.f, nullptr);
  if (!instance || _idle.contains(instance)) return;
  AttemptSpawnSync(instance);
  FastDespawn(instance);
}

// ---- Despawning

void Pool::FastDespawn(Ref<SceneObject> clone, float delay) {
  if (verbose) Log::Info("{0} despawning instance {1}", name(), clone);
  if (delay > 0.f) return ScheduleDespawn(clone, delay);
  // Parked twice, it would be handed to two spawns at once.
  if (_idle.contains(clone)) return Log::Error("Trying to despawn object({0}) that is already in pool", clone);

  // An immediate despawn cancels a scheduled one. If an instance due in 5 seconds came back after
  // 2 and was lent out again, the old record would otherwise take it from its new user 3 seconds
  // later.
  const auto pending =
      std::ranges::find_if(_delayedDestructions, [&](const auto& entry) { return entry->clone == clone; });
  if (pending != _delayedDestructions.end()) RemoveDelayedDestruction(pending - _delayedDestructions.begin());
  if (IsLeftOverFromClient(clone)) {
    Discard(clone);
  } else {
    Park(clone);
  }
  // The links are cut only after parking, so disable hooks that run meanwhile can still find the
  // pool through `origin`.
  std::erase(_activeCache, clone);
  origin.erase(clone);
}

// The instance enters `_idle` before it is switched off, so a hook that despawns it again is
// stopped by the check in FastDespawn.
void Pool::Park(Ref<SceneObject> clone) {
  _cache.push_back(clone);
  _idle.insert(clone);
  clone->SetActive(false);
  // The hooks may have destroyed the instance or taken it out again, so it is moved under the pool
  // only if it still exists and is still idle.
  if (ProgramDirector::IsMainSceneActive() && clone && _idle.contains(clone) && object()) {
    clone->SetParent(object(), false);
  }
}

// Keeps one record for each instance. A second call replaces the time left and does not add to it:
// with 2 seconds to go, a new delay of 3 leaves 3, and a delay of 1 would shorten the wait.
void Pool::ScheduleDespawn(Ref<SceneObject> clone, float delay) {
  const auto pending =
      std::ranges::find_if(_delayedDestructions, [&](const auto& entry) { return entry->clone == clone; });
  if (pending == _delayedDestructions.end()) {
    std::unique_ptr<DelayedDestruction> record = ClassPool<DelayedDestruction>::Spawn();
    if (!record) record = std::make_unique<DelayedDestruction>();
    record->life = delay;
    record->clone = clone;
    record->name = clone ? clone->name() : std::string();
    _delayedDestructions.push_back(std::move(record));
    return;
  }
  (*pending)->life = delay;
  Log::Info(clone, "Extending time to despawn on Object {0} to {1}s", clone ? clone->name() : std::string(), delay);
}

// The record is moved out before its slot is erased, and its reference is cleared before it goes
// back to the ClassPool, so it does not carry the old instance into its next use.
void Pool::RemoveDelayedDestruction(size_t index) {
  std::unique_ptr<DelayedDestruction> record = std::move(_delayedDestructions.at(index));
  _delayedDestructions.erase(_delayedDestructions.begin() + static_cast<std::ptrdiff_t>(index));
  record->clone = nullptr;
  ClassPool<DelayedDestruction>::Despawn(std::move(record));
}

void Pool::DoUpdate() {
  // A despawn may schedule or cancel others: the walk goes on from where it stands, within the list as it is then.
  for (size_t index = _delayedDestructions.size(); index-- > 0;) {
    if (_delayedDestructions.empty()) return;
    // Suppose the walk has just handled index 4 of five records, and the despawn there cancelled
    // two others. Two remain, the next index would be 3, and the clamp brings it to 1.
    index = std::min(index, _delayedDestructions.size() - 1);
    DelayedDestruction& pending = *_delayedDestructions[index];
    // Copied, because removing the record clears its reference while the instance is still needed
    // for the despawn below.
    const Ref<SceneObject> clone = pending.clone;
    if (!clone) {
      RemoveDelayedDestruction(index);  // destroyed meanwhile
    } else if (_idle.contains(clone)) {
      // An instance that is already parked can get here, because FastDespawn accepts a delay
      // before it looks at `_idle`.
      Log::Error("Object '{0}' pending destruction was despawned", clone);
      // The time left shrinks by the length of each update. With 0.05 seconds and updates of 0.02
      // the instance goes in the third.
      _delayedDestructions.erase(_delayedDestructions.begin() + static_cast<std::ptrdiff_t>(index));
    } else if ((pending.life -= Time::deltaTime()) <= 0.f) {
      RemoveDelayedDestruction(index);
      FastDespawn(clone);
      if (sync && NetworkBigBoss::IsOnline() && NetworkBigBoss::IsClientPresent()) {
        AnnounceDespawn(clone);
        ResetPositionSender(clone);
      }
    }
  }
}

// ---- The pool's own life

void Pool::Init(Ref<SceneObject> newPrefab) {
  if (newPrefab) prefab = newPrefab;
  // The pool serves the biome's replacement of its template, and so spawns that.
  _prefab = prefab ? BiomeData::GetAssetSwap(prefab->object()) : nullptr;
  // Claims the original as well as its replacement, so a lookup by either finds this pool. If the
  // two are the same, the second call changes nothing.
  if (prefab) ServeTemplate(prefab);
  if (_prefab) ServeTemplate(_prefab);
  Reset();
}

// The first pool to claim a template serves it.
void Pool::ServeTemplate(Ref<SceneObject> served) {
  if (GetPoolFromPrefabAsset(served)) return;
  poolsByPrefab[served] = this;
  if (const Ref<Persistent> persistent = served->GetComponent<Persistent>()) {
    poolsByPersistentPath.try_emplace(persistent->templatePath(), this);
  }
}

// Frees the templates, so that another pool can claim them from now on. The entries in `origin`
// stay, and instances that are out still lead here.
void Pool::OnDisable() {
  const auto leadsHere = [this](const auto& entry) { return entry.second == this; };
  std::erase_if(poolsByPrefab, leadsHere);
  std::erase_if(poolsByPersistentPath, leadsHere);
}

// Cancels the pending despawns, destroys the idle, the active and whatever else lies under the
// pool, and starts the count again, so the next clone is named P1.
void Pool::Reset() {
  while (!_delayedDestructions.empty()) RemoveDelayedDestruction(_delayedDestructions.size() - 1);
  // The braces copy the three lists, so hooks that change the pool's own lists during the
  // destruction do not disturb the walk. A parked instance may appear both in `_cache` and among
  // the children.
  for (const auto& instances : {_cache, _activeCache, object()->children()}) {
    for (const Ref<SceneObject>& instance : instances) Destroy(instance);
  }
  _cache.clear();
  _idle.clear();
  _activeCache.clear();
  _cycledCache.clear();
  _cycleIndex = 0;
  _total = 0;
}

void Pool::SetName() {
  if (!prefab) return;
  const char* kind = prefab->GetComponent<AudioEmitter>()     ? "[Audio] "
                     : prefab->GetComponent<ParticleSystem>() ? "[PartSys] "
                                                              : "";
  // For a template Coin with a preload of 5, a capacity of 20 gives "Coin (Pool 5-20)", with " EX"
  // before the bracket closes if expendable. Without a capacity it is "Coin (Pool 5+)", and
  // without either "Coin (Pool)".
  const char* pattern = capacity != 0 ? "{0} (Pool {1}-{2}{3})" : preload > 0 ? "{0} (Pool {1}+)" : "{0} (Pool)";
  setName(Format(pattern, kind + prefab->name(), preload, capacity, expendable ? " EX" : ""));
}
