#pragma once

#include "economy/payable.h"

class ForestItem;
class Portal;
class WorkableTree;

/// Marks a tree for felling. Only those at the forest's edge can be, and none that shelters a portal.
class PayableTree : public Payable {
 public:
  /// The host decides anew whether a portal other than `excludePortal` is too near.
  void UpdateSelectableStatus(Ref<Portal> excludePortal = nullptr);

  bool CanSelect(Ref<Player> player) override { return isSelectable && CanPay(player); }
  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  Ref<AudioEmitter> chopAcknowledgedSound;
  bool isSelectable = false;

 private:
  void RecvIsSelecteable(bool selectable) { isSelectable = selectable; }

  HostCall<bool> _selectableCall{this, &PayableTree::RecvIsSelecteable};
  Ref<ForestItem> _forestItem;
  Ref<WorkableTree> _workable;
};
