#pragma once

#include "net/rpcable.h"
#include "powers/items/item_of_power.h"

class AudioEmitter;
class HeimdalPortal;

/// Heimdal's horn. Each use places a portal until they are all open and linked; the next closes them, and only that
/// starts the cooldown.
class HeimdalItem : public ItemOfPower, public IRPCable {
  REFLECTED

 public:
  void TriggerItemAbility() override;
  void DeactivateAbility() override;
  int GetRpcId(int playerId) const override;
  bool BeginRegisteringRPCs(const CRPCHeaderRef& headerRef) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OpenPortal(Vector3 portalPosition);
  void TriggerCloseAllPortals();
  void ClosePortalsNow();
  void RemoveTrackedPortal(Ref<HeimdalPortal> portal);
  void OnP2JoinLeave(bool hasP2Joined);

  float _portalPlaceDistance = 1.5f;
  std::vector<Ref<HeimdalPortal>> _portalTemplates;  ///< In the order they are placed, as are the sounds.
  std::vector<Ref<AudioEmitter>> _placePortalSounds;
  Ref<AudioEmitter> _clearPortalSound;
  Ref<AudioEmitter> _abilitySound;

  std::vector<Ref<HeimdalPortal>> _placedPortals;
  bool _hasClosedPortalsManually = false;  ///< They are still fading.

  HostCall<Vector3> _openPortal{this, &HeimdalItem::OpenPortal};
  HostCall<> _closePortals{this, &HeimdalItem::TriggerCloseAllPortals};
};
