#pragma once

#include "net/rpcable.h"
#include "saves/persistent.h"

class Merchant;

struct MerchantSpawnerData {
  bool hasSpawned = false;
};

/// The merchant's house. It sends him out once, when the campfire is lit and the first lessons are over.
class MerchantSpawner : public Component, public IRPCable, public Persistent::IBehaviour {
 public:
  /// Without a spawner, the scene's house is used if there is one. On the host he appears at `parent`.
  static Ref<Merchant> SpawnMerchant(Ref<MerchantSpawner> spawner = nullptr, Ref<SceneObject> parent = nullptr);
  void StartSpawnMerchantRoutine() { StartTask(SpawnWhenReady()); }

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void OnStart() override;
  void OnDestroy() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

 private:
  bool IsReadyToSpawn() const;
  Task SpawnWhenReady();
  void RecvDestroy() { Destroy(object()); }
  void RecvSpawnMerchant();

  HostCall<> _destroyCall{this, &MerchantSpawner::RecvDestroy};
  HostCall<> _spawnCall{this, &MerchantSpawner::RecvSpawnMerchant};
  bool _hasSpawned = false;
};
