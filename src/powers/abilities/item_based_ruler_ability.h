#pragma once

#include "net/fixed_net_ids.h"
#include "powers/abilities/ruler_ability.h"
#include "powers/items/item_type.h"

class ItemOfPower;
class Rider;

/// The power of a ruler who has none of his own: whichever item of power he holds in place of the torch.
class ItemBasedRulerAbility : public RulerAbility {
  REFLECTED

 public:
  ItemType CurrentItemType() const { return _currentItemType; }
  Ref<ItemOfPower> CurrentItem() const { return _itemOfPower; }
  /// An item that this biome lacks leaves him with the torch. The host's change reaches the client.
  void SetItem(ItemType itemType);
  /// Only puts the item in his hand, for the loading screen.
  void SetRulerItemForLoaderPlayer(ItemType itemType);

  bool CanActivate() const override;
  bool CanCancel() const override;
  /// The cooldown is left to the item.
  void Activate() override;
  void CancelRulerAbility() override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  int playerOneAbilityNetID() const override { return FixedNetIds::P1ItemBasedRulerAbilityID; }
  int playerTwoAbilityNetID() const override { return FixedNetIds::P2ItemBasedRulerAbilityID; }

  void SetRulerItemLocal(ItemType itemType);
  void RecvSetItem(ItemType itemType);
  void DiscardItem();
  void RegisterItem();
  void DeregisterItem();
  Task ResetAnimator();
  void OnAnimUseItem();
  void OnItemCooldownStarted();
  void OnP2JoinLeave(bool hasP2Joined);

  Ref<SceneObject> _itemOfPowerHolder;

  ItemType _currentItemType = ItemType::None;
  Ref<ItemOfPower> _itemOfPower;
  CRPCHeaderRef _itemOfPowerCrpcHeader;
  bool _isAbilityAnimationRunning = false;

  HostCall<ItemType> _setItem{this, &ItemBasedRulerAbility::RecvSetItem};
};
