#pragma once

#include "common/scene/manager.h"

class BiomeObjectPools;
class Pool;
struct PoolDespawn;
struct PoolSpawn;
struct PoolStatus;

/// The templates that were spawned without a pool while the pool manager was learning.
class PoolRequests : public Asset {
 public:
  std::vector<Ref<SceneObject>> requestedPrefabs;
};

/// Builds the pools of the current biome, runs them, and applies to them what the peer sends.
class PoolManager : public Manager {
 public:
  /// Under it, each biome's folder name names that biome's own pool definitions.
  static constexpr const char* OBJECT_POOLS_PATH = "Object Pools";

  void Init() override;
  void OnLevelLoaded() override;
  void OnUpdate() override;
  void OnDisable() override { ResetPools(); }

  void InitPools();
  void CreateAndInitializePoolsFromCollection(Ref<BiomeObjectPools> collection);
  void ResetPools();

  Ref<Pool> GetPoolByPrefabName(const std::string& name) const;
  Ref<Pool> GetPoolBySyncID(int syncID) const;

  // Learning mode. A pool made this way is never synchronised.
  Ref<Pool> CreatePoolFor(Ref<SceneObject> prefab);
  void CreateRequestedPools();

  // Co-op
  std::vector<PoolStatus> GetPoolStatuses() const;
  void UpdatePool(const PoolStatus& status);
  void SpawnObjectFromNetwork(const PoolSpawn& spawnInfo);
  void DespawnObjectFromNetwork(const PoolDespawn& despawnInfo);
  void PrintQuickSyncStatus() const;

  Ref<BiomeObjectPools> particlePools;  ///< The pools of every biome, built first.
  Ref<PoolRequests> poolRequests;
  bool learningMode = true;  ///< A template without a pool gets one on the spot.

 private:
  void AddPool(Ref<Pool> definition);
  void OnNetChange();

  std::vector<Ref<Pool>> cachedPools;
  std::vector<Ref<Pool>> _learnedPools;
  std::unordered_map<int, Ref<Pool>> cachedSyncIdPoolPairs;
  std::unordered_map<std::string, Ref<Pool>> cachedNamePoolPairs;
};
