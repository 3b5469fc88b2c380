#include "world/challenge/challenge_manager.h"

#include "common/scene/managers.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "net/transport/engine_net_router.h"
#include "platform/stats/stats.h"
#include "routine/core/skein4r.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "ui/challenges/challenge_rankup_menu.h"
#include "ui/menu/menu.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"

REFLECT(ChallengeManager, Manager) {}

void ChallengeManager::OnCreate() { Stats::OnStatChanged.Subscribe(this, &ChallengeManager::HandleStatChanged); }

void ChallengeManager::HandleStatChanged(Stat stat) {
  if (stat == Stat::DisplayedChallengeRankP1 || stat == Stat::DisplayedChallengeRankP2)
    CommitRank(stat == Stat::DisplayedChallengeRankP2);
}

void ChallengeManager::OnUpdate() {
  AnnounceRank(false);
  AnnounceRank(true);
}

// A rank reached in play is shown as soon as the island is played, and showing it makes it the monarch's own: one
// reached on landing waits for the landing to end. The end of a challenge shows its ranks itself, and a guest learns
// of them from the host.
void ChallengeManager::AnnounceRank(bool isPlayerTwo) {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  if (!campaign || campaign->challengeId == 0 || !NetworkBigBoss::HasWorldAuth()) return;
  if (Managers::Inst()->game->state() != GameState::Playing || !Menu::InstExists() || Menu::IsMenuShown()) return;
  Stats& stats = *Managers::Inst()->stats;
  const Stat displayed = isPlayerTwo ? Stat::DisplayedChallengeRankP2 : Stat::DisplayedChallengeRankP1;
  const int reached = stats.GetInt(isPlayerTwo ? Stat::ChallengeRankP2 : Stat::ChallengeRankP1);
  if (reached <= stats.GetInt(displayed)) return;
  // The panel brings the first monarch's displayed rank up to date; the second's is brought here.
  if (isPlayerTwo) stats.SetStat(displayed, float(reached));
  if (!Menu::Inst()->showChallengeRankUpPanel->running()) Menu::Inst()->ShowRankUpPanel();
}

void ChallengeManager::CommitRank(bool isPlayerTwo) {
  Stats& stats = *Managers::Inst()->stats;
  const Stat displayed = isPlayerTwo ? Stat::DisplayedChallengeRankP2 : Stat::DisplayedChallengeRankP1;
  const int reached = stats.GetInt(isPlayerTwo ? Stat::ChallengeRankP2 : Stat::ChallengeRankP1);
  if (reached != stats.GetInt(displayed)) return stats.SetStat(displayed, float(reached));  // which comes back here

  const auto rank = ChallengeRank(reached);
  CampaignSaveData& campaign = *CampaignSaveData::current();
  (isPlayerTwo ? campaign.challengeRankP2 : campaign.challengeRank) = rank;
  GlobalSaveData::loaded()->UpdateHighestChallengeRank(campaign.challengeId, rank, ChallengeData::InMpChallenge(),
                                                       isPlayerTwo);
  ChallengeHolder::Inst()->UpdateCrownMaterial();
  if (NetworkBigBoss::IsClientPresent()) NetworkBigBoss::engineNetRouter()->SendChallengeRankUpMessage();
}

bool ChallengeManager::CursedCrownChallengesCompleted() {
  const auto& ranks = GlobalSaveData::loaded()->challengeRanks;
  return int(ranks.size()) >= ChallengeData::TotalChallengeTypes() &&
         std::ranges::all_of(
             ranks, [](const ChallengeRankData& best) { return best.rankSinglePlayer == ChallengeRank::Cursed; });
}
