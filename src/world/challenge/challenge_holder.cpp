/*
 * Keeps the loaded challenges by id, answers lookups of them, and paints the two crowns in the
 * colours of the ranks reached. OnCreate loads the assets, then takes its own copies of the crown
 * materials before the first painting. A generated challenge can be set over the asset with its
 * id; the holder owns it and destroys it on replacement or along with itself.
 */
#include "world/challenge/challenge_holder.h"

#include "common/scene/managers.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "platform/stats/stats.h"
#include "saves/campaign_save_data.h"
#include "saves/decay_configuration.h"
#include "saves/global_save_data.h"
#include "world/challenge/challenge_data.h"

REFLECT(ChallengeRankConfig) {
  FIELD(rank);
  FIELD(rankIcon);
  FIELD(rankButtonIcon);
  FIELD(rankAccomplishmentLocIDRank);
  FIELD(crownColor);
}

REFLECT(ChallengeHolder, Component) {
  FIELD(shouldShowHiddenChallenges);
  FIELD(protectCursedChallenges);
  FIELD(rankConfigs);
  FIELD(crownMaterialP1);
  FIELD(crownMaterialP2);
  FIELD(smallMultiplayerIcon);
  FIELD(smallSinglePlayerIcon);
  FIELD(largeMultiplayerIcon);
  FIELD(largeSinglePlayerIcon);
  FIELD(singlePlayerlocIdPlayer);
  FIELD(multiplayerlocIdPlayer);
}

namespace {

// A flush zeroes just these, so a statistic missing here keeps its value through it.
constexpr Stat CursedStats[] = {Stat::DestroyedPortalsInTime,
                                Stat::InfectedCitizensSlain,
                                Stat::P1_GreedKilledWithDireWolf,
                                Stat::P1_PaidEverythingForSailAway,
                                Stat::P2_PaidEverythingForSailAway,
                                Stat::P1_WallUpgradedToIronTier1,
                                Stat::P2_WallUpgradedToIronTier1,
                                Stat::P1_BuiltFarm,
                                Stat::P1_PaidForScythe,
                                Stat::P2_BuiltFarm,
                                Stat::P2_PaidForScythe,
                                Stat::P1_PaidForDetonatedBomb,
                                Stat::P2_PaidForDetonatedBomb,
                                Stat::P1_TravelingWithFullShip,
                                Stat::P2_TravelingWithFullShip};

}  // namespace

Ref<ChallengeHolder> ChallengeHolder::Inst() {
  // A search that finds nothing is not remembered, so the next call looks again.
  if (!inst) inst = Scenes::FindComponent<ChallengeHolder>();
  return inst;
}

void ChallengeHolder::OnCreate() {
  DecayConfiguration::Inst();  // the challenges' records read it
  LoadChallengeData();
  // Painting changes the material itself, so it must work on copies: the shared ones keep their
  // colour, and OnDestroy can destroy what is held here.
  crownMaterialP1 = Material::Copy(crownMaterialP1);
  crownMaterialP2 = Material::Copy(crownMaterialP2);
  UpdateCrownMaterial();
}

void ChallengeHolder::OnDestroy() {
  RestoreChallengeDataOverride();
  Destroy(crownMaterialP1);
  Destroy(crownMaterialP2);
}

void ChallengeHolder::LoadChallengeData() {
  std::vector<Ref<ChallengeData>> all = Content::LoadAll<ChallengeData>(CHALLENGES_PATH);
  std::erase_if(all, [](const Ref<ChallengeData>& challenge) {
    return challenge->challengeState == ChallengeData::State::Hidden;
  });
  // Available sorts before Locked, and the menu index decides within a state: a locked challenge
  // at index 0 follows an available one at 7. The map is filled in this order; of two assets with
  // one id, the later is kept.
  std::ranges::stable_sort(all, {}, [](const Ref<ChallengeData>& challenge) {
    return std::pair(challenge->challengeState, challenge->menuIndex);
  });
  challenges.clear();
  for (const Ref<ChallengeData>& challenge : all) challenges[challenge->id] = challenge;
}

// Ignores the override and logs nothing, unlike ChallengeDataForID.
bool ChallengeHolder::IsKnownChallenge(int id) const { return challenges.contains(id); }

Ref<ChallengeData> ChallengeHolder::ChallengeDataForID(int id) const {
  if (challengeDataOverride && challengeDataOverride->id == id) return challengeDataOverride;
  if (const Ref<ChallengeData>* challenge = challenges.Find(id)) return *challenge;
  Log::Error("There is no challenge {0}", id);
  return nullptr;
}

// Takes ownership of the new challenge, which must not be the override already set, as that one is
// destroyed first.
void ChallengeHolder::SetChallengeDataOverride(Ref<ChallengeData> data) {
  RestoreChallengeDataOverride();
  challengeDataOverride = data;
}

void ChallengeHolder::RestoreChallengeDataOverride() { Destroy(std::exchange(challengeDataOverride, nullptr)); }

// A rank without an entry gets a blank config, with no icons and the default colour.
ChallengeRankConfig ChallengeHolder::GetConfigForChallengeRank(ChallengeRank rank) const {
  const auto found = std::ranges::find(rankConfigs, rank, &ChallengeRankConfig::rank);
  return found == rankConfigs.end() ? ChallengeRankConfig() : *found;
}

void ChallengeHolder::UpdateCrownMaterial() {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  const bool inChallenge = campaign && campaign->challengeId > 0;
  const auto paint = [this](Material& crown, ChallengeRank rank) {
    crown.SetColor("_RecolorA", GetConfigForChallengeRank(rank).crownColor);
  };
  // ChallengeManager::CommitRank stores a new rank in the campaign before it calls here, since the
  // colours are read from there.
  paint(*crownMaterialP1, inChallenge ? campaign->challengeRank : ChallengeRank::Gold);
  paint(*crownMaterialP2, inChallenge ? campaign->challengeRankP2 : ChallengeRank::Gold);
}

void ChallengeHolder::FlushAllCursedChallengeStats() {
  if (protectCursedChallenges) return;
  // The statistics go first, so that conditions tested from here on read 0 for them.
  for (const Stat stat : CursedStats) Managers::Inst()->stats->SetStat(stat, 0.f);
  GlobalSaveData& save = *GlobalSaveData::loaded();
  save.cursedChallengesCompleted.clear();
  for (const auto& record : save.challenges) {
    if (!record) continue;
    record->challengeRank = ChallengeRank::Gold;
    record->UpdateChallengeRank(Stat::Null);
  }
}
