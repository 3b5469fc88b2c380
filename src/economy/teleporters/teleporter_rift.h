#pragma once

#include "net/rpcable.h"
#include "saves/persistent.h"

class AudioEmitter;
class PayableTeleporter;

struct TeleporterRiftData {
  float timeToLive = 0.f;
  PersistentLink createdBy;
};

/// The tear that a teleport leaves for a while. Built up in time, it becomes a teleporter linked to the entrance.
class TeleporterRift : public Component, public IRPCable, public Persistent::IBehaviour {
 public:
  /// A `targetID` of -1 takes a fresh net id.
  static Ref<TeleporterRift> Place(Vector3 position, Ref<PayableTeleporter> entrance, int targetID);
  /// The other peer's monarch has left a rift.
  static void RecvPlace(Vector3 position, int entranceID, int riftID);

  /// A `timeToLive` of 0 stands for the whole `destroyDelay`.
  void CreatedByTeleporter(Ref<PayableTeleporter> teleporter, float timeToLive);

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void OnEnable() override;
  void OnDisable() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  float destroyDelay = 30.f;
  Ref<AudioEmitter> ambientLoop;

  Ref<PayableTeleporter> entrance;
  bool createdByTeleportation = false;

 private:
  Task Expire();
  void OnUpgrade(Ref<SceneObject> teleporter);
  void RecvDespawn() { Destroy(object()); }

  HostCall<> _despawnCall{this, &TeleporterRift::RecvDespawn};
  float _expiryTime = 0.f;
  Ref<AudioEmitter> _ambientLoopEmitter;
};
