/*
 * Turns the clock into day and night and keeps the realm's safety in step with them. OnUpdate
 * compares the hour with isDaytime, so StartDay and EndDay run once at each turn. Nightfall makes
 * the realm unsafe at once, whereas morning makes it safe through CheckBecomeSafe, and then only
 * if the enemies are no longer dangerous. Statue expiry is checked separately, against the
 * campaign's count of days.
 */
#include "buildings/castle/castle.h"
#include "common/scene/managers.h"
#include "economy/shops/shop_planner.h"
#include "enemies/waves/enemy_manager.h"
#include "flow/game.h"
#include "platform/stats/stats.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "ui/ingame/interface_overlay.h"
#include "world/biome/biome_data.h"

namespace {

// The bell has the first second of the day to itself.
constexpr float kDawnSoundDelay = 1.f;

}  // namespace

void Dominion::OnUpdate() {
  UpdateBorderTimers();
  if (IsDayHour() == isDaytime) return;
  if (isDaytime) {
    EndDay();
  } else {
    StartDay();
  }
}

bool Dominion::IsDayHour() const {
  const float time = Managers::Inst()->director->currentTime();
  return time > dayStart && time < dayEnd;
}

void Dominion::StartDay() {
  const Ref<Managers> managers = Managers::Inst();
  // Set before CheckBecomeSafe, which refuses while this is false.
  isDaytime = true;
  managers->shopPlanner->OnBorderUpdate();

  const int dayOfReign = managers->director->TotalDaysInReign();
  if (managers->director->CurrentIslandDays() > 1 && dayOfReign > 1) {
    if (castle) castle->RingBell();
    StartTask(PlayDawnSound());
    managers->game->interfaceOverlay->StartDayCounterShow(dayOfReign);
  }
  CheckBecomeSafe();
  OnDayStart();
  managers->stats->SetBool(Stat::CoinFellOut, false);
}

void Dominion::EndDay() {
  isDaytime = false;
  BecomeUnsafe();
  OnDayEnd();
}

Task Dominion::PlayDawnSound() {
  co_yield Task::Seconds(kDawnSoundDelay);
  if (const Ref<AudioEmitter> ofBiome = BiomeData::Current()->waveDefeatedSound) waveDefeatedSound = ofBiome;
  waveDefeatedSound->Play();
}

void Dominion::OnDebugSkipDay() {
  OnDayEnd();
  OnDayStart();
}

void Dominion::CheckBecomeSafe() {
  const Ref<EnemyManager> enemies = Managers::Inst()->enemies;
  Log::Info("Checking become safe, isDaytime {3} isSafe: {0} isDangerous: {1}, enemManager: {2}", isSafe(),
            enemies->isDangerous(), enemies->GetOutput(), isDaytime);
  if (isDaytime && !enemies->isDangerous()) BecomeSafe();
}

void Dominion::BecomeSafe() {
  if (isSafe()) return;
  // Has to come first: DistributeArchers sends archers out of invalid towers only while the realm
  // is safe.
  _isSafe.setValue(true);
  ReassignFarms();
  ReassignForages();
  ReassignFishing();
  DistributeArchers();
  OnBecameSafe();
  // Cleared last, so the horn's order still stands while the handlers above run. Pikemen are not
  // redistributed here.
  _hasOverrideGuardPosition = false;
}

void Dominion::BecomeUnsafe() {
  _isSafe.setValue(false);
  DistributeArchers();
  DistributePikemen();
  OnBecameUnsafe();
}

void Dominion::CheckDeityExpiration() {
  CampaignSaveData* campaign = CampaignSaveData::current();
  if (!campaign) return;
  for (int deity = 0; deity < ToBits(Deity::Total); ++deity) {
    const int lastDay = campaign->StatueExpirationDay.at(deity);
    // Zero means no expiry. A last day of 12 still holds on day 12 and locks the statue from day
    // 13.
    if (lastDay != 0 && lastDay < campaign->TotalDaysPlayed())
      campaign->SetDeityStatus(Deity(deity), DeityStatus::CoinLocked);
  }
}
