/*
 * Answers questions about the campaign's progress from one of two sources: the campaign record
 * where this peer has world authority, and this component's own fields elsewhere. The source is
 * chosen anew at each call, so the answers follow a change of authority at once.
 */
#include "flow/progress_helper.h"

#include "net/network_big_boss.h"
#include "saves/campaign_save_data.h"
#include "world/biome/biome_data.h"

REFLECT(ProgressHelper, Component) {}

namespace {

/// Null on a client, which has no record of its host's campaign.
const CampaignSaveData* OwnCampaign() { return NetworkBigBoss::HasWorldAuth() ? CampaignSaveData::current() : nullptr; }

}  // namespace

void ProgressHelper::OnCreate() { securedIslands.assign(BiomeData::Current()->MaxIslands(), false); }

int ProgressHelper::CurrentLand() const {
  const CampaignSaveData* campaign = OwnCampaign();
  return campaign ? campaign->currentLand : overrideCurrentLand;
}

int ProgressHelper::FurthestLand() const {
  const CampaignSaveData* campaign = OwnCampaign();
  return campaign ? campaign->furthestUnlockedLand : overrideFurthestLand;
}

bool ProgressHelper::IsLandSecured(int testLand) const {
  if (OwnCampaign()) return OwnCampaign()->IsIslandSecured(testLand);
  // A land outside the list counts as not secured. The signed size keeps the comparison with an
  // int free of conversions.
  return testLand >= 0 && testLand < std::ssize(securedIslands) && securedIslands[testLand];
}

int ProgressHelper::NumIslandsCompleted() const {
  return OwnCampaign() ? OwnCampaign()->NumIslandsCompleted()
                       : static_cast<int>(std::ranges::count(securedIslands, true));
}

bool ProgressHelper::AreAllLandsComplete() const {
  // On a client the list's length stands for the number of islands: four secured out of five gives
  // 4 >= 5, which is false. An empty list would count as complete, so OnCreate has to size it
  // first.
  return NumIslandsCompleted() >= (OwnCampaign() ? OwnCampaign()->maxIslands : std::ssize(securedIslands));
}
