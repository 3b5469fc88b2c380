/*
 * Holds what the items of power share: unlocking and handing over, the heraldic colour, use
 * statistics and the cooldown clock. OnEnable finds the monarch above the item in the scene, and
 * the later statistics depend on that link. Subclasses call these methods from their overrides and
 * start the cooldown themselves.
 */
#include "powers/items/item_of_power.h"

#include "flow/program_director.h"
#include "monarch/player.h"
#include "platform/stats/stat.h"
#include "platform/stats/stats.h"
#include "powers/abilities/item_based_ruler_ability.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "saves/campaign_save_data.h"
#include "ui/heraldry/coat_of_arms.h"

ENUM_NAMES(ItemType, None, ThorItem, HelItem, HeimdalItem, LokiItem, Total);

REFLECT(ItemOfPower, Component) {
  FIELD(_itemCooldown);
  FIELD(TorchObject);
  FIELD(itemType);
}

namespace {

Color CoatOfArmsColour() {
  CampaignSaveData* campaign = CampaignSaveData::current();
  return campaign ? Color(campaign->coatOfArms().primaryColor) : Color::red;
}

}  // namespace

void ItemOfPower::Award(ItemType item, Ref<Player> monarch) {
  if (CampaignSaveData* campaign = CampaignSaveData::current()) {
    campaign->SetRulerItemLockState(item, LockState::Unlocked);
  }
  // The unlocking above happens on either peer and without a monarch; only the host goes on to put
  // the item in someone's hands.
  if (!ProgramDirector::IsHost() || !monarch) return;
  // A ruler who cannot hold an item still unlocks it for the others.
  if (const Ref<ItemBasedRulerAbility> ability = monarch->GetComponentInChildren<ItemBasedRulerAbility>()) {
    ability->SetItem(item);
  }
}

void ItemOfPower::OnCreate() {
  _spriteFX = GetComponent<SpriteRendererFX>();
  if (!_spriteFX) throw std::runtime_error(Format("The item of power '{0}' has no SpriteRendererFX", name()));
  _spriteFX->setRecolorA(CoatOfArmsColour());
}

void ItemOfPower::OnEnable() {
  CampaignSaveData::OnCoatOfArmsChanged.Subscribe(this, &ItemOfPower::HandleOnCoatOfArmsChanged);
  _player = GetComponentInParent<Player>(true);
  if (_player) Stats::SetStat(Stat::ItemsOfPowerEquipped, Stat::P2_ItemsOfPowerEquipped, 1.f, _player->playerId);
}

void ItemOfPower::OnDisable() {
  CampaignSaveData::OnCoatOfArmsChanged.Unsubscribe(this, &ItemOfPower::HandleOnCoatOfArmsChanged);
}

void ItemOfPower::HandleOnCoatOfArmsChanged() {
  if (_spriteFX) _spriteFX->setRecolorA(CoatOfArmsColour());
}

// Counts the use and leaves the cooldown alone, since an override may start it at once or only
// when its effect begins.
void ItemOfPower::TriggerItemAbility() {
  if (_player) Stats::Increment(Stat::ItemsOfPowerUsed, Stat::P2_ItemsOfPowerUsed, _player->playerId);
}

// The clamp hides the time a lasting effect adds. With a cooldown of 60 and a delay of 20, it
// reads 60 for the first 20 seconds and then counts down to 0.
float ItemOfPower::CooldownRemaining() const {
  return std::clamp(_nextActivationTime - Time::time(), 0.f, _itemCooldown);
}
