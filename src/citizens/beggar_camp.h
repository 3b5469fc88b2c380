#pragma once

#include "net/authority_req.h"
#include "net/rpcable.h"
#include "routine/handles.h"

class Beggar;

/// A camp in the woods that keeps a few vagrants around it. When its forest is cleared, a house takes its place.
class BeggarCamp : public Component, public IAuthorityReq, public IRPCable {
 public:
  void AddBeggar(Ref<Beggar> beggar) { _beggars.push_back(beggar); }
  void RemoveBeggar(Ref<Beggar> beggar) { std::erase(_beggars, beggar); }
  void SpawnBeggar();
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  int maxBeggars = 2;
  float spawnInterval = 120.f;  ///< Seconds until a missing vagrant is replaced.
  Ref<SceneObject> spawnWhenDestroyed;

 private:
  Routine::Steps SlowUpdate();
  void CountBeggars();
  bool isShortOfBeggars() const { return std::ssize(_beggars) < maxBeggars; }

  Ref<SceneObject> BuildHouse() const;
  void SpawnCitizenHouse();
  void RecvSpawnCitizenHouse(int netId);
  void RecvDespawn();

  std::vector<Ref<Beggar>> _beggars;
  ISkein<> slowUpdateRoutine;

  HostCall<> _despawn{this, &BeggarCamp::RecvDespawn};
  HostCall<int> _spawnCitizenHouse{this, &BeggarCamp::RecvSpawnCitizenHouse};
};
