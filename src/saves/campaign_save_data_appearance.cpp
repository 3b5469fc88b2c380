/*
 * Draws the monarchs' models and colours, and keeps the campaign record, the reign's summary and
 * the listeners in step with them. What a challenge prescribes comes first; otherwise the model is
 * drawn from the unlocked ones. Player one leads: its draw also renews the coat of arms, whose
 * main colours go to both players, and player two's model is drawn to differ from player one's.
 * Once monarchs stand in the scene, data flows the other way, and their models and items are read
 * back into the record.
 */
#include "common/color/color_functions.h"
#include "common/scene/managers.h"
#include "common/units/random_x.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"

namespace {

/// What a challenge prescribes for that player, or None.
template <class Choice>
Choice Prescribed(const std::vector<Choice>& byPlayer, int playerIndex) {
  // A list too short for the player counts as no prescription: with one entry, index 1 gives None.
  return playerIndex < std::ssize(byPlayer) ? byPlayer[playerIndex] : Choice::None;
}

// Takes only the model and the item from the scene; the colours in the record stay as they are.
void ReadBack(PlayerAppearence& appearance, const Player& player) {
  appearance.model = player.model();
  appearance.rulerItem = player.equippedItemOfPower();
}

}  // namespace

void CampaignSaveData::setCoatOfArms(const CoatOfArms& coat) {
  _coatOfArms = coat;
  AlertCoatOfArmsChange();
}

void CampaignSaveData::AlertCoatOfArmsChange() {
  if (current()) current()->currentReign.playerAppearance.emblemColor = _coatOfArms.emblemColor;
  OnCoatOfArmsChanged();
}

void CampaignSaveData::RandomizeCoatOfArms(bool restrictHueAndSaturation) {
  _coatOfArms.Randomize(restrictHueAndSaturation);
  player1Appearance.primaryColor = player2Appearance.primaryColor = _coatOfArms.primaryColor;
  player1Appearance.secondaryColor = player2Appearance.secondaryColor = _coatOfArms.secondaryColor;
  // Player two shares the two coat colours but keeps its own emblem colour.
  player1Appearance.emblemColor = _coatOfArms.emblemColor;
  AlertCoatOfArmsChange();
  currentReign.playerAppearance = player1Appearance;
}

// The second monarch is drawn again until it looks different from the first. With no other model to be had, it takes
// the first monarch's model rather than drawing for ever.
RulerModel CampaignSaveData::DrawModel(int playerIndex) const {
  if ((current() ? current() : this)->biomeIndex == BiomeHolder::AshfieldsBiomeIndex) return RulerModel::Ysolde;
  std::vector<RulerModel> choices;
  for (int index = 0; index < ToBits(RulerModel::Total); ++index) {
    const auto model = static_cast<RulerModel>(index);
    // An unlocked None enters the list as Hooded, so None itself is never drawn.
    if (IsUnlocked(model)) choices.push_back(model == RulerModel::None ? RulerModel::Hooded : model);
  }
  if (choices.empty()) return RulerModel::Hooded;
  RulerModel drawn = RandomX::RandomElement(choices);
  if (playerIndex == 0) return drawn;
  // Player one's model has to be settled before this, since the second draw is compared with
  // whatever player1Appearance holds now.
  const RulerModel first = player1Appearance.model;
  if (std::ranges::any_of(choices, [first](RulerModel model) { return model != first; })) {
    while (drawn == first) drawn = RandomX::RandomElement(choices);
  }
  return drawn;
}

void CampaignSaveData::RandomizePlayerAppearance(PlayerAppearence& appearance, int playerIndex) {
  const Ref<ChallengeData> challenge =
      challengeId != 0 ? ChallengeHolder::Inst()->ChallengeDataForID(challengeId) : nullptr;
  const RulerModel model = challenge ? Prescribed(challenge->startingPlayerModels, playerIndex) : RulerModel::None;
  const ItemType item = challenge ? Prescribed(challenge->startingPlayerItemOfPower, playerIndex) : ItemType::None;

  // Once unlocked, a prescribed model passes CheckAndModifyRulerApperance unchanged.
  if (model != RulerModel::None) SetRulerLockState(model, LockState::Unlocked, false);
  appearance.model = model != RulerModel::None ? model : DrawModel(playerIndex);
  // Without a prescribed item the appearance keeps the one it had.
  if (item != ItemType::None) appearance.rulerItem = item;
  appearance.skinColor = ColorFunctions::RandomSkinColor();
  if (playerIndex == 0) {
    RandomizeCoatOfArms(true);
    appearance.emblemColor = _coatOfArms.emblemColor;
  }
  OnPlayerAppearenceChanged();
  // RandomizeCoatOfArms has just put player1Appearance into the reign's summary. The given
  // appearance may be another object, so it is written there last.
  if (playerIndex == 0) currentReign.playerAppearance = appearance;
}

void CampaignSaveData::UpdatePlayerAppearancesAndReign(int playerId) {
  const Ref<Player> one = Managers::Inst()->dominion->playerOne, two = Managers::Inst()->dominion->playerTwo;
  // Without world authority the record is left alone, and only the named player's model in the
  // scene is refreshed.
  if (!NetworkBigBoss::HasWorldAuth()) {
    for (const Ref<Player>& player : {one, two}) {
      if (player && player->playerId == playerId) player->UpdateLocalPlayerModel();
    }
    return;
  }

  CampaignSaveData* campaign = current();
  const auto isMeant = [&](const Ref<Player>& player) {
    return campaign && player && (playerId == -1 || player->playerId == playerId);
  };
  if (isMeant(one)) {
    ReadBack(campaign->player1Appearance, *one);
    ReadBack(campaign->currentReign.playerAppearance, *one);
  }
  if (!isMeant(two)) return;
  ReadBack(campaign->player2Appearance, *two);
  // Player one's stored model is compared even when only player two was asked for. Two Kings in
  // the Ashfields, for example, are recorded as a King and an Ysolde.
  const bool areAlike = campaign->player1Appearance.model == campaign->player2Appearance.model;
  if (areAlike && BiomeHolder::Inst()->BiomeIndex() == BiomeHolder::AshfieldsBiomeIndex) {
    campaign->player2Appearance.model = RulerModel::Ysolde;
    OnPlayerAppearenceChanged();
  }
}

void CampaignSaveData::CheckAndModifyRulerApperance(PlayerAppearence& appearance) const {
  if (IsUnlocked(appearance.model)) return;
  // Takes the first unlocked model, counting from King, that neither player has. When there is
  // none, the locked model stays.
  for (int index = ToBits(RulerModel::King); index < ToBits(RulerModel::Total); ++index) {
    const auto model = static_cast<RulerModel>(index);
    if (!IsUnlocked(model) || model == player1Appearance.model || model == player2Appearance.model) continue;
    appearance.model = model;
    return;
  }
}

bool CampaignSaveData::GetPreviousReignAppearance(PlayerAppearence& appearance) const {
  appearance = previousReigns.empty() ? player1Appearance : previousReigns.back().playerAppearance;
  return !previousReigns.empty();
}
