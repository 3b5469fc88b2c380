/*
 * Gives a ruler an item of power, swaps it, and runs its use and cooldown. A change made here goes
 * through SetItem to SetRulerItemLocal and is then sent to the other peer, where RecvSetItem makes
 * the same local change. A use takes two steps: Activate starts the animation, and the clip calls
 * OnAnimUseItem, which triggers the item itself. The item then announces its cooldown, which is
 * copied into this ability. While the figure is disabled the item is kept, but its events are not
 * heard.
 */
#include "powers/abilities/item_based_ruler_ability.h"

#include "common/scene/managers.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "monarch/rider.h"
#include "net/bad_message.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "powers/items/item_of_power.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "world/biome/biome_holder.h"
#include "world/biome/biome_specific_assets.h"

REFLECT(ItemBasedRulerAbility, RulerAbility) {
  FIELD(_itemOfPowerHolder);
  METHOD(OnAnimUseItem);
}

namespace {

Ref<ItemOfPower> TemplateOf(ItemType itemType) {
  const Ref<BiomeHolder> holder = BiomeHolder::Inst();
  const Ref<BiomeSpecificAssets> assets = holder ? holder->curBiomeAssets : nullptr;
  // Null when there is no biome holder, no assets or no such item; SetRulerItemLocal then falls
  // back to None.
  return assets ? assets->GetItemOfPowerByType(itemType) : nullptr;
}

}  // namespace

void ItemBasedRulerAbility::OnEnable() {
  RulerAbility::OnEnable();
  // An item that is still held keeps showing its cooldown on its own torch when the figure comes back.
  if (_itemOfPower) {
    _itemOfPower->OnCooldownStarted.Subscribe(this, &ItemBasedRulerAbility::OnItemCooldownStarted);
    SetupRulerTorch(_itemOfPower->TorchObject);
  }
  const Ref<Managers> managers = Managers::InstExists() ? Managers::Inst() : nullptr;
  if (managers && managers->game) managers->game->OnP2JoinLeave.Subscribe(this, &ItemBasedRulerAbility::OnP2JoinLeave);
}

void ItemBasedRulerAbility::OnDisable() {
  CancelRulerAbility();
  // The clip that would have used the item is cut short with the figure.
  _isAbilityAnimationRunning = false;
  RulerAbility::OnDisable();
  const Ref<Managers> managers = Managers::InstExists() ? Managers::Inst() : nullptr;
  if (managers && managers->game) {
    managers->game->OnP2JoinLeave.Unsubscribe(this, &ItemBasedRulerAbility::OnP2JoinLeave);
  }
  if (_itemOfPower) _itemOfPower->OnCooldownStarted.Unsubscribe(this, &ItemBasedRulerAbility::OnItemCooldownStarted);
}

void ItemBasedRulerAbility::SetItem(ItemType itemType) {
  // Setting the same type again does nothing and sends nothing. OnP2JoinLeave needs a rebuild of
  // the same item, so it calls SetRulerItemLocal directly.
  if (itemType == _currentItemType) return;
  SetRulerItemLocal(itemType);
  if (player && NetworkBigBoss::IsClientPresent()) _setItem.Send(itemType);
}

void ItemBasedRulerAbility::DiscardItem() {
  if (!_itemOfPower) return;
  // The item leaves the network while its object still exists; the destruction follows below.
  DeregisterItem();
  StopTask(abilityCooldownRoutine);
  _itemOfPower->OnCooldownStarted.Unsubscribe(this, &ItemBasedRulerAbility::OnItemCooldownStarted);
  // Its lasting effect would otherwise outlive it, with the monarch hidden and unhurt for good.
  _itemOfPower->CancelAbility();
  Destroy(_itemOfPower->object());
  // _currentItemType is left as it was; SetRulerItemLocal sets it right after its own call.
  _itemOfPower = nullptr;
}

void ItemBasedRulerAbility::RecvSetItem(ItemType itemType) {
  // Refused before anything is discarded, so a bad message leaves the held item in place.
  if (itemType == ItemType::Total) throw BadMessage("Total is no item of power");
  SetRulerItemLocal(itemType);
}

void ItemBasedRulerAbility::SetRulerItemLocal(ItemType type) {
  // Must come before the new item is made: _itemOfPower is overwritten below, and the old object
  // would stay in the scene with its subscription and network registration.
  DiscardItem();
  // A use that was on its way is lost with the item.
  _isAbilityAnimationRunning = false;
  const Ref<ItemOfPower> prefab = type == ItemType::None ? nullptr : TemplateOf(type);
  // A type without a template is recorded as None, so that the recorded type matches what is
  // really held.
  _currentItemType = prefab ? type : ItemType::None;
  _cooldownIndicatorType = prefab ? CooldownIndicatorType::DimLight : CooldownIndicatorType::DowsesTorch;
  cooldown = 0.f;

  if (_itemOfPowerHolder) _itemOfPowerHolder->SetActive(bool(prefab));
  // Either the ruler's own torch or the item holder is shown, not both. The rider's torch is
  // cleared with it, so that he does not go on using a hidden one.
  if (torchObject) torchObject->SetActive(!prefab);
  if (const Ref<Rider> rider = GetComponent<Rider>()) rider->torch = prefab ? nullptr : torchObject;

  Ref<SceneObject> torch = torchObject;
  if (prefab) {
    _itemOfPower = Instantiate(prefab, _itemOfPowerHolder ? _itemOfPowerHolder : object());
    if (_itemOfPower->TorchObject) _itemOfPower->TorchObject->SetActive(true);
    cooldown = _itemOfPower->ItemCooldown();
    _itemOfPower->OnCooldownStarted.Subscribe(this, &ItemBasedRulerAbility::OnItemCooldownStarted);
    torch = _itemOfPower->TorchObject;
  }
  SetupRulerTorch(torch);

  // Without an active player only the local set-up above is done: no network registration and no
  // update of the saved appearance.
  if (!player || !player->activeInHierarchy()) return;
  if (activeInHierarchy()) StartTask(ResetAnimator(), "ResetAnimator");
  RegisterItem();
  CampaignSaveData::UpdatePlayerAppearancesAndReign(player->playerId);
}

// Shows the item and no more: it sets no type or cooldown, subscribes to nothing and registers
// nothing on the network.
void ItemBasedRulerAbility::SetRulerItemForLoaderPlayer(ItemType itemType) {
  const Ref<ItemOfPower> prefab = TemplateOf(itemType);
  if (!prefab) return;
  if (_itemOfPowerHolder) _itemOfPowerHolder->SetActive(true);
  _itemOfPower = Instantiate(prefab, _itemOfPowerHolder ? _itemOfPowerHolder : object());
  if (animator) animator->Rebind();
}

void ItemBasedRulerAbility::RegisterItem() {
  if (!_itemOfPower || !player) return;
  const int netId = _itemOfPower->GetRpcId(player->playerId);
  // An id of -1 means that the item has nothing to register. The header then stays null, and
  // DeregisterItem passes over it.
  if (netId == -1) return;
  _itemOfPowerCrpcHeader = NetworkPostbox::RegisterObject(_itemOfPower->object(), netId, CRPCType::Dynamic);
}

void ItemBasedRulerAbility::DeregisterItem() {
  if (!_itemOfPowerCrpcHeader) return;
  NetworkPostbox::DeregisterObject(_itemOfPowerCrpcHeader);
  _itemOfPowerCrpcHeader = nullptr;
}

Task ItemBasedRulerAbility::ResetAnimator() {
  if (!animator) co_return;
  animator->setEnabled(false);
  co_yield Task::FixedStep();
  // Asked again because the animator may have been destroyed during the wait.
  if (!animator) co_return;
  animator->setEnabled(true);
  animator->Rebind();
}

bool ItemBasedRulerAbility::CanActivate() const {
  // The running flag blocks a second use between the start of the animation and the moment the
  // clip uses the item, when the item's own cooldown has not begun.
  return _itemOfPower && !_isAbilityAnimationRunning && _itemOfPower->CanActivate() && RulerAbility::CanActivate();
}

bool ItemBasedRulerAbility::CanCancel() const {
  return _itemOfPower && _itemOfPower->CanCancel() && RulerAbility::CanCancel();
}

void ItemBasedRulerAbility::Activate() {
  // Cleared by OnAnimUseItem, by a change of item or by OnDisable. A new way to cut the clip short
  // must clear it too, or CanActivate stays false.
  _isAbilityAnimationRunning = true;
  if (animator) animator->SetTrigger(APSpecial);
}

void ItemBasedRulerAbility::OnAnimUseItem() {
  if (!_itemOfPower) return;
  _itemOfPower->TriggerItemAbility();
  _isAbilityAnimationRunning = false;
}

void ItemBasedRulerAbility::CancelRulerAbility() {
  if (_itemOfPower) _itemOfPower->CancelAbility();
}

void ItemBasedRulerAbility::OnItemCooldownStarted() {
  if (!_itemOfPower) return;
  // The item's own remaining time is used, so the ability's cooldown agrees with the item's.
  StartCooldown(_itemOfPower->CooldownRemaining());
}

void ItemBasedRulerAbility::OnP2JoinLeave(bool hasP2Joined) {
  // Only a join matters, and only the peer with authority over the world acts on it.
  if (!hasP2Joined || !NetworkBigBoss::HasWorldAuth()) return;
  // Rebuilding the item registers it on the network again and cancels any effect it had running.
  // The type is then sent so that the newcomer builds the same one.
  SetRulerItemLocal(_currentItemType);
  if (player && NetworkBigBoss::IsClientPresent()) _setItem.Send(_currentItemType);
  const Ref<Managers> managers = Managers::Inst();
  const Ref<Player> one = managers->dominion ? managers->dominion->playerOne : nullptr;
  const Ref<Player> two = managers->dominion ? managers->dominion->playerTwo : nullptr;
  // Two rulers may not hold the same item: the second player loses his and the first keeps it. If
  // both hold None, the assignment changes nothing.
  if (one && two && one->equippedItemOfPower() == two->equippedItemOfPower()) {
    two->setEquippedItemOfPower(ItemType::None);
  }
}
