#pragma once

#include "net/rpcable.h"
#include "saves/persistent.h"

class PayableShield;
enum class ShieldStandStatus;

/// It has no fields: it only tells a tower that it was loaded rather than built.
struct TowerKnightData {};

/// The part of a tower that keeps a shield stand at its foot. The stand has no network identity of its own, so its
/// remote calls travel on the tower's.
class TowerKnight : public Component, public Persistent::IBehaviour, public IRPCable {
 public:
  void SpawnShield();
  /// Adopts a stand that came from a save or from the host.
  void ReassignSubShieldRef(Ref<PayableShield> stand);
  /// Enters the component's calls in the tower's table, after the tower's own.
  void PassthroughMediatedSyncs(Ref<IRPCable> component);

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;
  SavedRecord RetrieveData() override { return TowerKnightData{}; }
  void ApplyData(const SavedRecord&) override { _justBuilt = false; }

  void OnStart() override;

  Ref<PayableShield> shieldShopPrefab;
  Ref<PayableShield> shieldShopInst;

 private:
  Ref<PayableShield> FindSavedStand() const;
  Ref<PayableShield> FindStand(float range) const;
  void RegisterMediatedSync();
  void OnShieldStatusChanged(ShieldStandStatus status);
  void SendShieldStatus();
  void RecvShieldStatus(ShieldStandStatus status);

  bool _justBuilt = true;
  Ref<IRPCable> syncToMediate;  ///< Waiting for the tower to get its table.
  Ref<IRPCable> mediatedSync;   ///< In the tower's table.

  HostCall<uint8_t> _shieldStatus{this, &TowerKnight::RecvShieldStatus};
};
