/*
 * Listens for changed statistics and turns them into unlocked achievements. While enabled, it
 * takes each change from Stats::OnStatChanged, drops it if the difficulty or the state of the
 * network forbids, and asks the achievements not yet completed whether it earns them. An unlock
 * marks the achievement and, if registerAchievements is on, raises OnAchievementUnlocked. The
 * progress itself lives in the shared Achievement assets, which is why Init resets them.
 */
#include "platform/stats/achievement_manager.h"

#include "common/scene/managers.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "net/network_big_boss.h"
#include "platform/stats/stats.h"
#include "saves/campaign_save_data.h"
#include "world/biome/biome_holder.h"

REFLECT(AchievementManager, Manager) {
  FIELD(achievements);
  FIELD(logText);
  FIELD(registerAchievements);
  FIELD(logOnScreen);
}

bool AchievementManager::DifficultyAllowsAchievements() {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  // Without a campaign, or with a difficulty level that the list does not know, achievements are
  // allowed.
  if (!campaign) return true;
  const DifficultyData* difficulty = BiomeHolder::Inst()->difficultyLevels.Find(campaign->difficultyLevel);
  return !difficulty || difficulty->allowAchievements;
}

void AchievementManager::Init() {
  hasInitialised = true;
  for (const Ref<Achievement>& achievement : achievements) achievement->ResetCompletion();
}

void AchievementManager::OnLevelLoaded() {
  if (logText) logText->GetComponentInParent<Canvas>(true)->object()->SetActive(logOnScreen);
}

void AchievementManager::OnEnable() { Stats::OnStatChanged.Subscribe(this, &AchievementManager::HandleStatChanged); }
void AchievementManager::OnDisable() { Stats::OnStatChanged.UnsubscribeAll(this); }
void AchievementManager::OnDestroy() { _tweener.Kill(); }

void AchievementManager::HandleStatChanged(Stat stat) {
  if (!DifficultyAllowsAchievements()) return;
  // A client without authority over the world checks nothing until it has caught up. A change
  // dropped here is not kept: the achievement is judged again at the next change of one of its
  // statistics.
  if (NetworkBigBoss::HasWorldAuth() || NetworkBigBoss::HasClientCaughtUp()) CheckAchievements(stat);
}

void AchievementManager::CheckAchievements(Stat changingStat) {
  const Stats& stats = *Managers::Inst()->stats;
  for (const Ref<Achievement>& achievement : achievements) {
    if (!achievement->completed && achievement->CheckRequirements(stats, changingStat)) UnlockAchievement(achievement);
  }
}

void AchievementManager::UnlockAchievement(Ref<Achievement> achievement) {
  // Marked before the event, since a listener that changes a statistic leads back to
  // CheckAchievements, which must find this one completed already.
  achievement->completed = true;
  if (logOnScreen) Log::Info("[ACH] Unlocked \"{0}\"", achievement->name());
  if (registerAchievements) OnAchievementUnlocked(achievement);
}

void AchievementManager::ResetAchievements() {
  // Unlike ResetCompletion in Init, this leaves the remembered prerequisites as they are.
  SetAchievementsCompleted([](const Achievement&) { return false; });
}

void AchievementManager::SetAchievementsCompleted(FunctionRef<bool(const Achievement&)> isCompleted) {
  // Sets the marks directly, so no unlock is logged or announced.
  for (const Ref<Achievement>& achievement : achievements) achievement->completed = isCompleted(*achievement);
}

std::string AchievementManager::GetAchievementStatusString() const {
  std::string status = "Achievement\n";
  for (const Ref<Achievement>& achievement : achievements)
    status += achievement->StatusString(*Managers::Inst()->stats);
  return status;
}
