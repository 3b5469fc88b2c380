#pragma once

#include "engine/engine.h"
#include "net/crpc_data.h"

struct PoolStatus;

/// Keeps the instances of one template between their uses, and in co-op keeps them in step with the peer's. Game code
/// spawns by template and despawns by instance, through the static functions, and need not know the pools.
class Pool : public Component {
 public:
  // Spawning. The position is relative to the parent, the current biome may swap the template, and the instance has
  // been enabled when the call returns. A template without a pool gives none, unless it may be instantiated.
  static Ref<SceneObject> SpawnGO(Ref<SceneObject> prefab, Vector3 position = {}, float rotation = 0.f,
                                  Ref<SceneObject> parent = nullptr, bool allowInstantiate = false);
  static Ref<SceneObject> SpawnOrInstantiateGO(Ref<SceneObject> prefab, Vector3 position, float rotation = 0.f,
                                               Ref<SceneObject> parent = nullptr) {
    return SpawnGO(prefab, position, rotation, parent, true);
  }
  /// `prefab` is a template or one of its components, and the answer is its counterpart in the instance.
  template <class T>
  static Ref<T> Spawn(Ref<T> prefab, Vector3 position = {}, float rotation = 0.f, Ref<SceneObject> parent = nullptr) {
    return ViewAs<T>(SpawnGO(prefab->object(), position, rotation, parent));
  }
  template <class T>
  static Ref<T> SpawnOrInstantiate(Ref<T> prefab, Vector3 position, float rotation = 0.f,
                                   Ref<SceneObject> parent = nullptr) {
    return ViewAs<T>(SpawnOrInstantiateGO(prefab->object(), position, rotation, parent));
  }

  // Despawning. Nothing happens to an object that no pool knows, unless it may be destroyed.
  /// At once, and with `syncDespawn` on the peer too.
  static void Despawn(Ref<SceneObject> clone, bool syncDespawn = true);
  /// After `delay` seconds of game time. A second call sets the time that is left.
  static void Despawn(Ref<SceneObject> clone, float delay) { TryDespawn(clone, delay); }
  /// Answers the pool that took the instance, or none. An immediate despawn is not announced to the peer.
  static Ref<Pool> TryDespawn(Ref<SceneObject> clone, float delay = 0.f);
  static void DespawnOrDestroy(Ref<SceneObject> clone, float delay = 0.f);
  static void DespawnOrDestroyImmediate(Ref<SceneObject> clone);

  static Ref<Pool> GetPoolFromPrefabAsset(Ref<SceneObject> prefab);
  /// The pool that spawned the instance.
  static Ref<Pool> GetPoolFromPrefabInstance(Ref<SceneObject> instance);
  /// The same, or else the pool of the template that the object is saved as.
  static Ref<Pool> GetPoolByInstance(Ref<SceneObject> instance);
  static void ResetOrigins();

  /// `syncReceipt` says that the peer spawned the instance, under `netID`. None when the pool is full. The instance
  /// finds its way back to this pool on a despawn.
  Ref<SceneObject> FastSpawn(Vector3 position, float rotation = 0.f, Ref<SceneObject> parent = nullptr, int netID = -1,
                             bool syncReceipt = false);
  void FastDespawn(Ref<SceneObject> clone, float delay = 0.f);
  /// Adopts an object that was placed in the scene rather than spawned.
  void LinkObject(Ref<SceneObject> obj);
  void LinkOriginIfNotLinked(Ref<SceneObject> obj);
  /// The place of a spawned instance in the order of spawning, or -1.
  int GetIndex(Ref<SceneObject> obj) const;

  int total() const { return _total; }
  int cached() const { return static_cast<int>(_cache.size()); }

  // For the pool manager.
  void Init(Ref<SceneObject> newPrefab = nullptr);
  /// Destroys every instance.
  void Reset();
  void SetName();
  void DoPreload();
  /// Counts the delayed despawns down.
  void DoUpdate();
  void OnClientDisconnect();
  PoolStatus GetPoolStatus() const;
  void UpdateFromStatus(const PoolStatus& status);

  void OnDisable() override;

  /// Raised with every instance that the pool spawns, also for the peer.
  Event<Ref<SceneObject>> onSpawnDelegates;

  Ref<SceneObject> prefab;
  int preload = 0;          ///< Instances that are made when the level loads.
  bool sync = false;        ///< The instances are networked.
  int syncID = 0;           ///< The pool's id on the wire.
  int capacity = 0;         ///< The most instances that it makes; 0 is no limit.
  bool expendable = false;  ///< When it is full, the oldest instance is taken over.
  bool verbose = false;

 private:
  struct DelayedDestruction {
    Ref<SceneObject> clone;
    float life = 0.f;
    std::string name;  ///< The instance's, when it was scheduled.
  };

  template <class T>
  static Ref<T> ViewAs(Ref<SceneObject> instance) {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return instance;
    } else {
      return instance ? instance->GetComponent<T>() : nullptr;
    }
  }

  void ServeTemplate(Ref<SceneObject> served);
  /// FastSpawn, but for the link from the instance back to this pool.
  /// `wasLinked` tells whether an instance taken from the idle list still led back to a pool.
  Ref<SceneObject> TakeOrMake(Vector3 position, float rotation, Ref<SceneObject> parent, int netID, bool syncReceipt,
                              bool* wasLinked = nullptr);
  Ref<SceneObject> FastClone(Vector3 position, float rotation, Ref<SceneObject> parent);
  /// The last idle instance that this peer may hand out.
  Ref<SceneObject> TakeIdle();
  Ref<SceneObject> TakeOverOldest();
  void FastPreload();
  void ScheduleDespawn(Ref<SceneObject> clone, float delay);
  void RemoveDelayedDestruction(size_t index);
  void Park(Ref<SceneObject> clone);

  // Co-op, in pool_network.cpp.
  bool IsOwnSide(Ref<SceneObject> idle) const;
  Ref<SceneObject> FindSpawned(int netID) const;
  /// The idle instance that carries the id that the peer sent, or none after saying why a new one is made for it.
  Ref<SceneObject> TakeIdleReceipt(int netID);
  CRPCHeaderRef AttemptSpawnSync(Ref<SceneObject> newObj, int netIDOverride = -1, bool syncReceipt = false,
                                 bool activateAfterRegistration = false);
  static CRPCHeaderRef RegisterPoolInstance(Ref<SceneObject> newObj, int netIDOverride);
  void AnnounceSpawn(Ref<SceneObject> instance, int netID) const;
  static void AnnounceDespawn(Ref<SceneObject> clone);
  static void ResetPositionSender(Ref<SceneObject> clone);
  static bool IsLeftOverFromClient(Ref<SceneObject> instance);
  static void ForgetOrigin(Ref<SceneObject> instance);
  static void Discard(Ref<SceneObject> instance);

  Ref<SceneObject> _prefab;                    ///< The template in use: `prefab`, or what the biome puts in its place.
  std::vector<Ref<SceneObject>> _activeCache;  ///< Spawned, in the order of spawning.
  std::vector<Ref<SceneObject>> _cache;        ///< Idle.
  std::unordered_set<Ref<SceneObject>> _idle;  ///< The same, for quick tests.
  std::vector<Ref<SceneObject>> _cycledCache;  ///< All instances of an expendable pool, oldest first.
  size_t _cycleIndex = 0;
  std::vector<std::unique_ptr<DelayedDestruction>> _delayedDestructions;
  int _total = 0;
};
