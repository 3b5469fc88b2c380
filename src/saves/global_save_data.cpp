/*
 * Owns the one global record in memory and answers questions about the chosen slot, the challenge
 * runs and their best ranks. Callers reach the record through loaded(), which prefers the stub of
 * a network client and otherwise creates an empty record on first use. An override from Loader
 * changes which slot and challenge are reported as current, while the stored fields stay as they
 * are. Best ranks are kept apart from the runs, in entries found by challenge id.
 */
#include "saves/global_save_data.h"

#include "common/scene/managers.h"
#include "flow/loading/loader.h"
#include "net/network_big_boss.h"
#include "saves/campaign_save_data.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"
#include "world/challenge/challenge_rank.h"

REFLECT(ChallengeRankData) {
  FIELD(challengeID);
  FIELD(rankSinglePlayer);
  FIELD(multiplayerRankP1);
  FIELD(multiplayerRankP2);
}

REFLECT(GlobalSaveData) {
  FIELD(serializedSaveDataVersion);
  FIELD(campaigns);
  FIELD(challenges);
  FIELD(challengeRanks);
  FIELD(cursedChallengesCompleted);
  FIELD(_currentCampaign);
  FIELD(_currentChallenge);
  FIELD(currentChallengePlayedInMultiplayer);
  FIELD(_hasCompletedTutorial);
  FIELD(prefs);
  FIELD(persistentInGameTimers);
}

namespace {

GlobalSaveData* ClientStub() {
  return NetworkBigBoss::Instance() ? NetworkBigBoss::Instance()->clientGlobalStub() : nullptr;
}

// Returns a reference, so a caller can raise the rank in place. The player id counts only in
// multiplayer, where 0 is the first player and any other value the second.
ChallengeRank& RankIn(ChallengeRankData& ranks, bool multiplayer, int playerId) {
  if (!multiplayer) return ranks.rankSinglePlayer;
  return playerId != 0 ? ranks.multiplayerRankP2 : ranks.multiplayerRankP1;
}

}  // namespace

GlobalSaveData::GlobalSaveData() {
  for (int slot = 0; slot < numCampaigns; ++slot) campaigns.push_back(std::make_shared<CampaignSaveData>());
}

std::unique_ptr<GlobalSaveData>& GlobalSaveData::_loaded() {
  static std::unique_ptr<GlobalSaveData> record;
  return record;
}

// The client stub is asked for first and leaves the player's own record in _loaded() untouched.
// Code that must not create a record as a side effect has to test _loaded() itself.
GlobalSaveData* GlobalSaveData::loaded() {
  if (ClientStub()) return ClientStub();
  if (!_loaded()) _loaded() = std::make_unique<GlobalSaveData>();
  return _loaded().get();
}

void GlobalSaveData::ClearLoaded() { _loaded().reset(); }

bool GlobalSaveData::isClientDummy() const { return this == ClientStub(); }

int GlobalSaveData::currentCampaign() const {
  return Loader::HasExpoOverrideChallengeID() ? InvalidCampaignIndex : _currentCampaign;
}

void GlobalSaveData::setCurrentCampaign(int slot) {
  // Stored before the event, so that listeners already read the new slot. Keep to -1 through 2,
  // since RepairAfterLoad rejects a file with another value.
  _currentCampaign = slot;
  OnCurrentCampaignSwitch();
}

int GlobalSaveData::currentChallenge() const {
  // A stored id of 1 or more wins over the override: with an override of 5, a stored 3 stays 3 and
  // a stored 0 becomes 5.
  return _currentChallenge < 1 && Loader::HasExpoOverrideChallengeID() ? Loader::GetExpoOverideChallengeID()
                                                                       : _currentChallenge;
}

bool GlobalSaveData::IsCampaignNew(int slot) { return loaded()->campaigns.at(slot)->isNew(); }

CampaignSaveData* GlobalSaveData::CreateChallengeSaveData(int id, bool playedInMultiplayer) {
  const Ref<ChallengeData> challenge = ChallengeHolder::Inst()->ChallengeDataForID(id);
  // A prebuilt challenge starts from a copy of its template, so the id and settings written below
  // do not alter the template's own record.
  const auto record = challenge->isPrebuilt && challenge->campaignSaveData
                          ? std::make_shared<CampaignSaveData>(*challenge->campaignSaveData)
                          : std::make_shared<CampaignSaveData>();
  record->challengeId = id;
  record->challengePlayedInMultiplayer = playedInMultiplayer;
  record->customChallengeSettingsString = challenge->customChallengeDataOptionsString;
  // No earlier run is looked for here, and FindCampaignForChallengeId returns the first match, so
  // call this only when that method finds none.
  challenges.push_back(record);

  if (Managers::InstExists() && Managers::Inst()->holder) {
    record->RandomizePlayerOneAppearance();
    record->RandomizePlayerTwoAppearance();
  }
  VerifySteeds(*record);
  return record.get();
}

CampaignSaveData* GlobalSaveData::FindCampaignForChallengeId(int id) const {
  const auto record = std::ranges::find(challenges, id, &CampaignSaveData::challengeId);
  return record != challenges.end() ? record->get() : nullptr;
}

ChallengeRank GlobalSaveData::GetHighestRankForChallenge(int id, bool multiplayer, int playerId) {
  const auto ranks = std::ranges::find(challengeRanks, id, &ChallengeRankData::challengeID);
  if (ranks == challengeRanks.end()) return ChallengeRank::None;
  // A single-player run's current rank is folded in before the answer. The entry is known to exist
  // here, so the update adds none and the iterator stays valid.
  if (const CampaignSaveData* run = multiplayer ? nullptr : FindCampaignForChallengeId(id)) {
    UpdateHighestChallengeRank(id, run->challengeRank, false);
  }
  return RankIn(*ranks, multiplayer, playerId);
}

void GlobalSaveData::UpdateHighestChallengeRank(int id, ChallengeRank rank, bool multiplayer, int playerId) {
  if (std::ranges::count(challengeRanks, id, &ChallengeRankData::challengeID) == 0) challengeRanks.push_back({id});
  for (ChallengeRankData& ranks : challengeRanks) {
    ChallengeRank& best = RankIn(ranks, multiplayer, playerId);
    // Taking the maximum relies on better ranks having higher enum values.
    if (ranks.challengeID == id) best = std::max(best, rank);
  }
}

void GlobalSaveData::VerifySteeds(CampaignSaveData& campaign) {
  // A file of the older layout lacks the last flag; a damaged one may lack more, and all are given at once, so that a
  // second load finds nothing more to repair.
  if (campaign.steedsUsed.size() < campaign.steedStatuses.size())
    campaign.steedsUsed.resize(campaign.steedStatuses.size());
  for (const int player : {0, 1}) {
    if (campaign.GetPlayerSteedType(player) != SteedType::INVALID) continue;
    Log::Error("DETECTED A STEEDLESS PLAYER {0}: GIVING DEFAULT", player + 1);
    campaign.SetSteedStatus(player == 0 ? SteedType::P1Default : SteedType::P2Default, SteedPosition::Ridden, player,
                            0);
  }
}
