/*
 * Registers a challenge's fields and answers the game's questions about it: which one is being
 * played, which rules it has, what its tiers demand. The static queries go through Current, which
 * reads the loaded global save anew and may give null. CheckConditions takes a changed statistic,
 * lets the campaign update its ranks and then tests the end conditions.
 */
#include "world/challenge/challenge_data.h"

#include "common/scene/managers.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/utf8.h"
#include "engine/render/sprite.h"
#include "flow/game.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "realm/clock/day.h"
#include "realm/clock/land_data.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/text/language.h"
#include "world/biome/biome_swap_data.h"
#include "world/challenge/challenge_holder.h"

ENUM_NAMES(ChallengeRank, None, Bronze, Silver, Gold, Cursed, Total);
ENUM_NAMES(ChallengeData::ChallengeType, None, SkullIsland, PlagueIsland, DireIsland, TradeRoutes,
           DailyChallengeIsland);
ENUM_NAMES(ChallengeData::State, Available, Locked, Hidden);
ENUM_NAMES(OptionalBehaviours, EndlessLands, StartWithDog, PikemenDoNotFish, ArchersDoNotHunt, KeepDoorDoesNotClose,
           StartWithWolfPup, PikemenAndFarmersCanEmbark, CursedCrownIgnoreRank, PlayersCanSkipRanksInMp,
           BerriesSpawnWinterCritters);

// An options string stores positions in these lists as single bytes, so reordering them changes
// the island an existing string builds, and an index above 255 cannot be stored.
REFLECT(ChallengeData::BiomeLevelConfig) {
  FIELD(biome);
  FIELD(levelConfigs);
  FIELD(seasonConfigs);
}

REFLECT(ChallengeData, Asset) {
  FIELD(id);
  FIELD(challengeType);
  FIELD(challengeState);
  FIELD(isMultiplayer);
  FIELD(menuIndex);
  FIELD(menuSmallImage);
  FIELD(menuSmallImageHighlighted);
  FIELD(menuImage);
  FIELD(splashAudio);
  FIELD(cursedChallengeCrownAudio);
  FIELD(challengeNameLocIDChallenge);
  FIELD(challengeDescriptionLocIDChallenge);
  FIELD(cursedPlaqueConditionsLocIDChallenge);
  FIELD(cursedMenuConditionsLocIDChallenge);
  FIELD(cursedMenuConditionsCoopLocIDChallenge);
  FIELD(levelConfigs);
  FIELD(seasonConfigs);
  FIELD(validBiomes);
  FIELD(forceSelectBiomeIndex);
  FIELD(challengeSeed);
  FIELD(isPrebuilt);
  FIELD(campaignSaveData);
  FIELD(mapLandPrefabs);
  FIELD(optionalBehaviours);
  FIELD(includeHermits);
  FIELD(zombieMode);
  FIELD(unlockedTechAge);
  FIELD(shouldOverrideMusicDays);
  FIELD(overrideMusicDays);
  FIELD(p1DefaultSteed);
  FIELD(p2DefaultSteed);
  FIELD(customSteeds);
  FIELD(startingPlayerModels);
  FIELD(startingPlayerItemOfPower);
  FIELD(customSwapData);
  FIELD(crownlessPlayerOverrideController);
  FIELD(endConditions);
  FIELD(bronzeTierConditions);
  FIELD(silverTierConditions);
  FIELD(goldTierConditions);
  FIELD(cursedTierConditions);
  FIELD(bronzeTierConditionsMultiplayerP1);
  FIELD(silverTierConditionsMultiplayerP1);
  FIELD(goldTierConditionsMultiplayerP1);
  FIELD(bronzeTierConditionsMultiplayerP2);
  FIELD(silverTierConditionsMultiplayerP2);
  FIELD(goldTierConditionsMultiplayerP2);
  FIELD(cursedTierConditionsMultiplayer);
  FIELD(biomeLevelConfigs);
  FIELD(multiplayerLevelConfigOverrides);
  FIELD(customChallengeDataOptionsString);
  FIELD(dailyChallengeExpireDays);
}

void ChallengeData::OnLoaded() {
  if (!GetOption(OptionalBehaviours::StartWithDog | OptionalBehaviours::StartWithWolfPup)) return;
  Log::Error("OptionalBehaviours.StartWithWolfPup cannot be enabled when OptionalBehaviours.StartWithDog is enabled");
  // With both set, 2 | 32 = 34, the dog wins: clearing the pup's bit leaves 2.
  SetOption(OptionalBehaviours::StartWithWolfPup, false);
}

// Null without a NetworkBigBoss, a loaded save or a challenge in it, and for a saved id that the
// holder does not know. The holder's override comes back in place of the asset with its id.
Ref<ChallengeData> ChallengeData::Current() {
  const GlobalSaveData* save = NetworkBigBoss::Instance() ? GlobalSaveData::loaded() : nullptr;
  return save && save->InChallenge() ? ChallengeHolder::Inst()->ChallengeDataForID(save->currentChallenge()) : nullptr;
}

// Needs both the asset's flag and the save's, whereas InSpChallenge looks at the save's alone. A
// current challenge proves that the save is loaded, so it is tested first.
bool ChallengeData::InMpChallenge() {
  const Ref<ChallengeData> current = Current();
  return current && current->isMultiplayer && GlobalSaveData::loaded()->currentChallengePlayedInMultiplayer;
}

bool ChallengeData::InSpChallenge() {
  return Current() && !GlobalSaveData::loaded()->currentChallengePlayedInMultiplayer;
}

// Six names less None makes 5. CursedCrownChallengesCompleted needs at least that many rank
// records, so a new type raises its bar.
int ChallengeData::TotalChallengeTypes() { return int(EnumValues<ChallengeType>().size()) - 1; }

bool ChallengeData::CurrentHasOption(OptionalBehaviours flag) {
  const Ref<ChallengeData> current = Current();
  return current && current->GetOption(flag);
}

bool ChallengeData::IsShown() const {
  return challengeState != State::Hidden || ChallengeHolder::Inst()->shouldShowHiddenChallenges;
}

void ChallengeData::SetOption(OptionalBehaviours flag, bool enabled) {
  optionalBehaviours = enabled ? optionalBehaviours | flag : optionalBehaviours & ~flag;
}

// Player 1 is the second monarch; other numbers take the first one's list. An index outside the
// list, such as -1, or 2 in a list of two, gives that monarch's default.
SteedType ChallengeData::GetChallengeDefaultSteed(int player, int biomeIndex) const {
  const std::vector<SteedType>& byBiome = player == 1 ? p2DefaultSteed : p1DefaultSteed;
  if (biomeIndex >= 0 && biomeIndex < int(byBiome.size())) return byBiome[biomeIndex];
  return player == 1 ? SteedType::P2Default : SteedType::P1Default;
}

std::string ChallengeData::GetSreamPath(int island) const {
  return Format("Challenges/CampaignData/ch{0}_i{1}", id, island);
}

void ChallengeData::CheckConditions(bool checkLossConditions, Stat stat) {
  CampaignSaveData* campaign = CampaignSaveData::current();
  if (!campaign) return;
  // Ranks come before the end, so that a change which both earns a rank and ends the challenge is
  // counted before OnChallengeEnd runs.
  if (campaign->challengeId == id) campaign->UpdateChallengeRank(stat);
  if (checkLossConditions && Condition::HasMetAnyConditions(endConditions)) Managers::Inst()->game->OnChallengeEnd();
}

std::string ChallengeData::GetTierRequirements(const std::vector<Condition>& conditions) const {
  if (conditions.empty()) return "No conditions";
  // Compares addresses, not contents: the caller has to pass this asset's own member, since a copy
  // of the cursed list would get the joined text instead.
  if (&conditions == &cursedTierConditions)
    return Utf8::ToUpper(Language::Get(cursedPlaqueConditionsLocIDChallenge.locId));

  std::string joined, previous;
  for (const Condition& condition : conditions) {
    const std::string& key = condition.conditionDescLocIDCondition.locId;
    if (key.empty()) continue;
    const std::string pattern = Language::Get(key);
    // std::exchange stores this pattern and returns the one before, so only neighbouring repeats
    // are dropped: A, A, B, A gives A, B, A. The number is not yet filled in, so of two neighbours
    // with one text and requirements 5 and 10 only the 5 is shown.
    if (pattern.empty() || pattern == std::exchange(previous, pattern)) continue;
    joined += (joined.empty() ? "" : ", ") + Format(pattern, condition.requirement);
  }
  return Utf8::ToUpper(joined);
}
