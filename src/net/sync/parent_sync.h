#pragma once

#include "net/rpcable.h"

class PositionSync;

/// Mirrors which networked object this one hangs under, as when it rides, is carried or stands on a tower.
class ParentSync : public Component, public IRPCable {
 public:
  void SendParent();

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;

  void GetSerializationData() override { WriteParent(); }
  void DeserializeFromData() override { RecvParent(); }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override { lastSunkXForm = nullptr; }

  // Where the parent's networked ancestor is looked for. With neither, the object always counts as free.
  bool SearchDynamicHeaders = false;
  bool SearchSemiStaticHeaders = false;
  Vector3 desiredLocalOffset;
  bool SwitchToSyncAfterParentLoss = true;  ///< The position is synced exactly while the object is free.

 private:
  CRPCHeaderRef FindNetworkedAncestor() const;
  /// False when the object is free.
  bool WriteParent() const;
  void RecvParent();
  Ref<SceneObject> ReadParent() const;
  void SyncPositionIf(bool isFree);

  HostCall<RawArguments> _syncParent{this, &ParentSync::RecvParent};
  Ref<SceneObject> lastSunkXForm;  ///< The parent that was last sent.
  Ref<PositionSync> _posSyncRef;
};
