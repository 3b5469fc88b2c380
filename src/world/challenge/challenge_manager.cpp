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
  if (stat == Stat::ChallengeRankP1 || stat == Stat::ChallengeRankP2) AnnounceRank(stat == Stat::ChallengeRankP2);
}

// A rank reached in play is shown at once, and showing it makes it the monarch's own. The end of a challenge shows its
// ranks itself, and a guest learns of them from the host.
void ChallengeManager::AnnounceRank(bool isPlayerTwo) {
  if (!NetworkBigBoss::HasWorldAuth() || !Menu::InstExists()) return;
  if (Managers::Inst()->game->state() != GameState::Playing) return;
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
