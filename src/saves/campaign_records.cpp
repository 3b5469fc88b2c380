/*
 * Lists the serialized fields of the campaign's record types and holds the code that fills,
 * completes and checks the record of a reign. UpdateCurrentLandInfo reads the active campaign and
 * the scene's managers, and writes one LandMapData into landData at the index of the current land.
 * RepairAfterLoad refuses impossible values by throwing Json::Error and only then lets PadStatuses
 * lengthen the short status lists.
 */
#include "saves/campaign_records.h"

#include "buildings/ship/lighthouse.h"
#include "common/scene/managers.h"
#include "enemies/portals/portal.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "units/droppables/chest.h"
#include "world/cave/cave_helper.h"

ENUM_NAMES(CarryForwardToolType, None, Shield);

REFLECT(PlayerAppearence) {
  FIELD(model);
  FIELD(hat);
  FIELD(rulerItem);
  FIELD(skinColor);
  FIELD(primaryColor);
  FIELD(secondaryColor);
  FIELD(emblemColor);
}

REFLECT(LandMapData) {
  FIELD(gems);
  FIELD(portals);
  FIELD(lastPlayedTimeDays);
  FIELD(lighthouseTech);
  FIELD(keepTech);
  FIELD(caveDestroyed);
}

REFLECT(PreviousReignInfo) {
  FIELD(isCurrent);
  FIELD(playerAppearance);
  FIELD(crownStolenBy);
  FIELD(crownLostInExplosion);
  FIELD(daysSurvived);
  FIELD(furthestUnlockedLand);
  FIELD(boatConstructed);
  FIELD(currentLand);
  FIELD(furthestUnlockedTech);
  FIELD(dogStatus);
  FIELD(deityStatuses);
  FIELD(hermitStatuses);
  FIELD(steedStatuses);
  FIELD(rulerStatuses);
  FIELD(itemOfPowerStatuses);
  FIELD(landData);
}

REFLECT(CarryForward) {
  FIELD(present);
  FIELD(coins1);
  FIELD(coins2);
  FIELD(gems1);
  FIELD(gems2);
  FIELD(numPikeman);
  FIELD(numFarmers);
  FIELD(crownedP1);
  FIELD(crownedP2);
  FIELD(numArchers);
  FIELD(numWorkers);
  FIELD(knightCoinCounts);
  FIELD(squireCoinCounts);
}

namespace {

// An empty reference counts as no portal, and portals of the Cliff type are left out whatever
// their state.
bool IsStandingPortal(const Ref<Portal>& portal) {
  return portal && portal->type != Portal::Type::Cliff && portal->state != Portal::State::Crumbled &&
         portal->state != Portal::State::Destroyed;
}

template <class Type, class Status>
void PadFor(std::vector<Status>& statuses) {
  // Takes the larger of the two sizes, so a list is never shortened: with a Total of 5, a list of
  // 3 grows to 5 with default entries, while one of 7 stays at 7.
  statuses.resize(std::max(statuses.size(), static_cast<size_t>(Type::Total)));
}

}  // namespace

void PreviousReignInfo::UpdateCurrentLandInfo() {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  if (!campaign) return;
  furthestUnlockedLand = campaign->furthestUnlockedLand;
  // A negative land has no index in landData, so no snapshot is taken; furthestUnlockedLand has
  // been refreshed by then all the same.
  if (campaign->currentLand < 0) return;

  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  LandMapData land{
      .portals = static_cast<int>(std::ranges::count_if(dominion->AllPortals(), IsStandingPortal)),
      .lastPlayedTimeDays = campaign->playTimeDays,
      .lighthouseTech = dominion->lighthouse ? dominion->lighthouse->techAge : TechnologyAge::None,
      .keepTech = dominion->GetTechAgeForPosition(dominion->campfirePosition),
      .caveDestroyed = Managers::Inst()->caveHelper->AreAllCavesDestroyed(),
  };
  for (const Ref<Chest>& chest : dominion->GemChests()) land.gems += chest ? chest->coins : 0;

  // Lands skipped over get default entries: at land 3, a list of one grows to four, with 1 and 2
  // blank. The assignment then replaces the whole earlier snapshot of this land.
  if (campaign->currentLand >= std::ssize(landData)) landData.resize(campaign->currentLand + 1);
  landData[campaign->currentLand] = land;
}

void PreviousReignInfo::PadStatuses() {
  PadFor<Deity>(deityStatuses);
  PadFor<HermitType>(hermitStatuses);
  PadFor<SteedType>(steedStatuses);
  PadFor<RulerModel>(rulerStatuses);
  PadFor<ItemType>(itemOfPowerStatuses);
}

void PreviousReignInfo::RepairAfterLoad() {
  playerAppearance.Validate();
  CampaignSaveData::ValidateLand(currentLand);
  CampaignSaveData::ValidateLand(furthestUnlockedLand);
  PadStatuses();
}

void PlayerAppearence::Validate() const {
  // None passes as a legal value; Total is one past the last ruler and is refused.
  if (model < RulerModel::None || model >= RulerModel::Total) throw Json::Error(Format("There is no ruler {0}", model));
  if (rulerItem < ItemType::None || rulerItem >= ItemType::Total)
    throw Json::Error(Format("There is no item {0}", rulerItem));
}
