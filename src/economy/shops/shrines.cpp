// The two shrines: one turns a monarch into a freed ruler, the other hands out the campaign's items of power. The
// host turns their pages, and both peers run the payment.
#include "common/scene/managers.h"
#include "economy/shops/change_item_of_power_shop.h"
#include "economy/shops/change_ruler_shop.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "monarch/player_types.h"
#include "net/bad_message.h"
#include "net/network_big_boss.h"
#include "powers/items/item_type.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"

REFLECT(Shrine, PayableShop) {}

REFLECT(ChangeRulerShop, Shrine) {
  FIELD(cycleLength);
  FIELD(portrait);
  FIELD(ysoldePortrait);
  FIELD(kageruPortrait);
  FIELD(varkonPortrait);
  FIELD(osricPortrait);
  FIELD(swapRulerEffect);
}

REFLECT(ChangeItemOfPowerShop, Shrine) {
  FIELD(cycleDuration);
  FIELD(itemNone);
  FIELD(itemThor);
  FIELD(itemHel);
  FIELD(itemHeimdall);
  FIELD(itemLoki);
  FIELD(swapItemEffect);
  FIELD(swapEffectDuration);
  FIELD(appearSound);
  FIELD(idleLoopSound);
  FIELD(itemRemoveSound);
  FIELD(itemSwitchSound);
  FIELD(glowHeadSound);
  FIELD(glowLoopSound);
  FIELD(glowTailSound);
}

namespace {

/// The rulers that the shrine shows, in turn.
constexpr std::array allRulerModels{RulerModel::Ysolde, RulerModel::Kageru, RulerModel::Varkon, RulerModel::Osric};
/// The empty pedestal first, then the items in the order of the pedestal's pictures.
constexpr std::array allItemsOfPower{ItemType::None, ItemType::ThorItem, ItemType::HeimdalItem, ItemType::HelItem,
                                     ItemType::LokiItem};
constexpr float RulerSwapEffectTime = 2.f;
constexpr float GlowFadeTime = 1.f;

// Gives null when there is no dominion yet, so callers have to test the result.
Ref<Player> PlayerOfId(int id) {
  const Ref<Managers> managers = Managers::Inst();
  return managers && managers->dominion ? managers->dominion->GetPlayer(id) : nullptr;
}

}  // namespace

// Both shrines

void Shrine::UpdateShrineVisuals() {
  const int count = offerCount();
  // Starts at the next offer and ends at the current one. With 4 offers and offer 2 showing, it
  // tries 3, 0, 1 and then 2. If none is unlocked the current offer stays, and with no offers the
  // loop, and so the division by 0, is never reached.
  for (int step = 1; step <= count; ++step) {
    const int offer = (_currentOffer + step) % count;
    if (IsUnlocked(offer)) {
      _currentOffer = offer;
      break;
    }
  }
  ShowOffer(_currentOffer);
  if (NetworkBigBoss::HasWorldAuth()) _offerCall.Send(_currentOffer);
}

void Shrine::RecvOffer(int offer) {
  // Checked before it is stored, because currentOffer indexes the arrays of rulers, items and
  // pictures without a further test.
  if (offer < 0 || offer >= offerCount()) throw BadMessage(Format("The shrine has no offer {0}", offer));
  _currentOffer = offer;
  ShowOffer(offer);
}

Task Shrine::PlaySwapEffect(Ref<SceneObject> effect, float seconds) {
  if (!effect) co_return;
  // The position is read once, at the start, so the effect does not follow the monarch. Without a
  // payer it plays where it last was.
  if (const Ref<Player> payer = interactingPlayer()) effect->setPosition(payer->position());
  effect->SetActive(true);
  co_yield Task::Seconds(seconds);
  // The effect may have been destroyed during the wait.
  if (effect) effect->SetActive(false);
}

// The ruler shrine

int ChangeRulerShop::offerCount() const { return int(allRulerModels.size()); }

bool ChangeRulerShop::IsUnlocked(int offer) const {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  // Without a campaign nothing counts as unlocked, so the shrine stays on the page it has.
  return campaign && campaign->GetRulerStatus(allRulerModels[size_t(offer)]).lockState == LockState::Unlocked;
}

void ChangeRulerShop::ShowOffer(int offer) {
  if (!portrait) return;
  // Must keep the order of allRulerModels, since one index picks both the picture and the ruler
  // that is handed over: index 2 is Varkon in both.
  const std::array pictures{ysoldePortrait, kageruPortrait, varkonPortrait, osricPortrait};
  portrait->sprite = pictures[size_t(offer)];
}

// A lone monarch may take any ruler but the one they already are. With two monarchs, a ruler that
// either of them is cannot be bought, apart from the exception for Ysolde.
bool ChangeRulerShop::CanPay(Ref<Player> player) {
  if (!player) return false;
  const RulerModel shown = allRulerModels[size_t(currentOffer())];
  if (!Managers::IsP2Active()) return PayableShop::CanPay(player) && player->model() != shown;
  // Ysolde may be taken by anyone who is not her already, even while the other monarch is.
  if (shown == RulerModel::Ysolde && player->model() != RulerModel::Ysolde) return true;
  if (!PayableShop::CanPay(player)) return false;
  // The payer is among the two, so this also stops a monarch from buying the ruler they already
  // are.
  for (const int id : {0, 1}) {
    const Ref<Player> monarch = PlayerOfId(id);
    if (monarch && monarch->model() == shown) return false;
  }
  return true;
}

void ChangeRulerShop::Pay() {
  StartTask(PlaySwapEffect(swapRulerEffect, RulerSwapEffectTime));
  if (const Ref<Player> payer = interactingPlayer()) payer->setModel(allRulerModels[size_t(currentOffer())]);
  CampaignSaveData::UpdatePlayerAppearancesAndReign(-1);
}

void ChangeRulerShop::OnEnable() {
  PayableShop::OnEnable();
  ShowOffer(currentOffer());
  // Only the host runs the cycle; the client shows its current page here and turns when RecvOffer
  // brings a new one.
  if (NetworkBigBoss::HasWorldAuth()) StartTask(CyclePortraits(), "CyclePortraits");
}

Task ChangeRulerShop::CyclePortraits() {
  while (true) {
    // Turns the page before the first wait, so the host moves on as soon as the shrine is enabled.
    UpdateShrineVisuals();
    co_yield Task::Seconds(float(cycleLength));
  }
}

// The item shrine

int ChangeItemOfPowerShop::offerCount() const { return int(allItemsOfPower.size()); }

bool ChangeItemOfPowerShop::IsUnlocked(int offer) const {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  return campaign && campaign->GetRulerItemStatus(allItemsOfPower[size_t(offer)]).lockState == LockState::Unlocked;
}

void ChangeItemOfPowerShop::SetActiveSceneObject() {
  // Must keep the order of allItemsOfPower, where Heimdall comes before Hel, unlike in the list of
  // fields above. Otherwise the pedestal would show one item and Pay would hand over another.
  const std::array pedestals{itemNone, itemThor, itemHeimdall, itemHel, itemLoki};
  for (size_t index = 0; index < pedestals.size(); ++index) {
    if (pedestals[index]) pedestals[index]->object()->SetActive(int(index) == currentOffer());
  }
}

void ChangeItemOfPowerShop::UpdateShrineVisuals() {
  Shrine::UpdateShrineVisuals();
  // Comes after the page has turned, because the sound is chosen from the new offer.
  UpdateGlowSound();
}

// Offer 0 is the empty pedestal and has no glow. Going from 0 to 1 plays the head and starts the
// loop, from 1 to 2 plays only the head over the running loop, and back to 0 plays the tail and
// fades the loop out.
void ChangeItemOfPowerShop::UpdateGlowSound() {
  if (currentOffer() > 0) {
    if (glowHeadSound) glowHeadSound->Play(position());
    if (!glowLoopEmitter && glowLoopSound) glowLoopEmitter = glowLoopSound->PlayLooped(object());
  } else if (glowLoopEmitter) {
    if (glowTailSound) glowTailSound->Play(position());
    glowLoopEmitter->FadeOut(GlowFadeTime);
    // Forgotten at once, while it still fades, so that the next item starts a loop of its own.
    glowLoopEmitter = nullptr;
  }
}

// An item that either active monarch carries cannot be bought. The same holds for the empty
// pedestal: a lone monarch who carries nothing cannot pay to put nothing down.
bool ChangeItemOfPowerShop::CanPay(Ref<Player> player) {
  const ItemType shown = allItemsOfPower[size_t(currentOffer())];
  const Ref<Player> one = PlayerOfId(0);
  if (one && one->equippedItemOfPower() == shown) return false;
  if (Managers::IsP2Active()) {
    const Ref<Player> two = PlayerOfId(1);
    if (two && two->equippedItemOfPower() == shown) return false;
  }
  return PayableShop::CanPay(player);
}

void ChangeItemOfPowerShop::Pay() {
  StartTask(PlaySwapEffect(swapItemEffect, swapEffectDuration));
  const ItemType shown = allItemsOfPower[size_t(currentOffer())];
  if (const Ref<Player> payer = interactingPlayer()) payer->setEquippedItemOfPower(shown);
  // Buying the empty pedestal takes the payer's item away, hence the different sound.
  const Ref<AudioEmitter> sound = shown == ItemType::None ? itemRemoveSound : itemSwitchSound;
  if (sound) sound->Play(position());
}

void ChangeItemOfPowerShop::OnEnable() {
  PayableShop::OnEnable();
  ShowOffer(currentOffer());
  if (appearSound) appearSound->Play(position());
  if (idleLoopSound) idleLoopEmitter = idleLoopSound->PlayLooped(object());
  if (NetworkBigBoss::HasWorldAuth()) StartTask(CycleItems(), "CycleItems");
}

void ChangeItemOfPowerShop::OnDisable() {
  PayableShop::OnDisable();
  // Clearing both matters as much as stopping them: UpdateGlowSound starts a loop only when it
  // holds none, so a leftover emitter would keep the glow silent after the shrine is enabled
  // again.
  for (Ref<AudioEmitter>* loop : {&glowLoopEmitter, &idleLoopEmitter}) {
    if (*loop) (*loop)->Stop();
    *loop = nullptr;
  }
}

Task ChangeItemOfPowerShop::CycleItems() {
  while (true) {
    // The page does not turn while a monarch is interacting, so the offer stays the same under
    // their hands. The wait for the cycle starts only after the turn, so a long interaction delays
    // every later page too.
    if (interactingPlayer()) co_yield Task::Until([this] { return !interactingPlayer(); });
    UpdateShrineVisuals();
    co_yield Task::Seconds(float(cycleDuration));
  }
}
