#pragma once

#include "net/authority_req.h"
#include "net/rpcable.h"
#include "saves/persistent.h"

class Boar;
class Forest;
class ForestItem;
class Player;

struct BoarSpawnData {
  float timeSpentNearBabies = 0.f;
  bool hasSpawned = false;
};

/// A winter bush with piglets around it. A monarch who lingers there brings out the boar.
class BoarSpawnGroup : public Component, public IAuthorityReq, public Persistent::IBehaviour, public IRPCable {
 public:
  void Init(Ref<Forest> forest, Vector3 pos);
  void DestroyNow() { Destroy(object()); }

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void DeserializeFromData() override;
  SavedRecord RetrieveData() override { return BoarSpawnData{_timeSpentNearBabies, _spawnedBoar}; }
  void ApplyData(const SavedRecord& record) override;

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnTriggerEnter(Ref<Collider> other) override { NotePlayer(other, true); }
  void OnTriggerExit(Ref<Collider> other) override { NotePlayer(other, false); }

  Vector2 minMaxNumPiglets{3.f, 5.f};  ///< The upper bound is never reached.
  Vector2 minMaxXDifferencePiglets{0.2f, 2.f};
  Ref<SceneObject> boarPigletPrefab;
  Ref<SceneObject> boarPrefab;
  float spawnBoarTime = 5.f;  ///< How long a monarch may linger, and the rest after the boar has come home.

  Ref<Boar> spawnedBoar;
  Ref<Forest> parentForest;
  std::vector<Ref<SceneObject>> piglets;

 private:
  void SpawnPiglets();
  void NotePlayer(Ref<Collider> collider, bool isNear);
  void SpawnBoar();
  void ResetBoarTrigger();
  Task CooldownAndReset();
  void RecvDestroySelf();

  Ref<ForestItem> selfItemComp;
  std::array<Ref<Player>, 2> playerRefs;  ///< By player id.
  float _timeSpentNearBabies = 0.f;
  bool _spawnedBoar = false;  ///< It stays spent if that boar is killed.

  HostCall<> _destroySelf{this, &BoarSpawnGroup::RecvDestroySelf};
};
