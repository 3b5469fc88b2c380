/*
 * Lays down the order of the program's states and holds the steps that they share: loading and
 * unloading the main scene, running an island, checking the user, reporting save trouble and
 * quitting. A state awaits these steps from within, but not all of them come back to it. UserCheck
 * may jump to the engagement state, and Quit completes the routine.
 */
#include "flow/program/program_routine.h"

#include "common/scene/managers.h"
#include "flow/game.h"
#include "flow/loading/loader.h"
#include "net/network_big_boss.h"
#include "platform/engagement.h"
#include "saves/campaign_save_data.h"
#include "services/text/language.h"
#include "ui/menu/menu.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_data.h"

// The order of the sections decides which state follows when one ends without a jump; the enum's
// numbers are not in that order. Begin has no state, so no jump can name it and it runs only at
// the start.
void ProgramDirector::Run_::Declare(Routine::Declaration<Run_> routine) {
  routine.Waits(3)
      .Logged()
      .Slots("signal")
      .Section<&Run_::Begin>()
      .Section<&Run_::Preload>(State::Preload)
      .Section<&Run_::LoadingLoaderScene>(State::LoadingLoaderScene)
      .Section<&Run_::Engagement_>(State::Engagement)
      .Section<&Run_::InitialisingFiler>(State::InitialisingFiler)
      .Section<&Run_::ShowSaveWarningScreen>(State::ShowSaveWarningScreen)
      .Section<&Run_::PlayfabLogin>(State::PlayfabLogin)
      .Section<&Run_::LoadingGlobalSaveData>(State::LoadingGlobalSaveData)
      .Section<&Run_::LoadingIslandSaveData>(State::LoadingIslandSaveData)
      .Section<&Run_::ShowingSplash>(State::ShowingSplash)
      .Section<&Run_::LoadingMainScene>(State::LoadingMainScene)
      .Section<&Run_::BuildingLevel>(State::BuildingLevel)
      .Section<&Run_::RunningGame>(State::RunningGame)
      .Section<&Run_::JoiningGame>(State::JoiningGame);
}

Routine::Steps ProgramDirector::Run_::LoadMainScene() {
  for (const auto loadOp = AsyncLoadRegisterMainScene(); !loadOp->isDone;) {
    Loader::Inst()->ShowProgress(ILoader::Step::LoadMainScene, loadOp->progress, true);
    co_yield Wait::ForUpdate;
  }
}

Routine::Steps ProgramDirector::Run_::UnloadMain() {
  for (const auto loadOp = UnloadMainScene(); !loadOp->isDone;) co_yield Wait::ForUpdate;
}

Routine::Steps ProgramDirector::Run_::RunIsland() {
  const Wait hidden = Loader::Inst()->Hide()->Call();
  const Wait ended = Managers::Inst()->game->run->Call();
  // Both calls are already under way, so the island runs while the loading screen goes. The step
  // ends when both have finished.
  co_yield hidden& ended;
}

// Does not return to its caller when the user has changed: the jump leads back to Engagement, and
// the saves are then loaded again from there. It belongs after any wait during which the user may
// change.
Routine::Steps ProgramDirector::Run_::UserCheck() {
  if (UserChanged()) co_yield Routine::Goto(State::Engagement);
}

Routine::Steps ProgramDirector::Run_::Quit() {
  Application::Quit();
  // Completing the routine keeps the caller from going on after the request to quit, for instance
  // to the deletion in LoadGlobalSave.
  co_yield Routine::Complete;
}

Routine::Steps ProgramDirector::Run_::ReportDamage(std::string textID) {
  co_yield Menu::Inst()->showGenericDialog->Call(Language::Get(textID), GenericDialogueType::Confirm);
}

// Returning means that the player wants another attempt. The attempt itself is up to the caller,
// which has to loop.
Routine::Steps ProgramDirector::Run_::RetryOrQuit(std::string textID) {
  co_yield Menu::Inst()->showGenericDialog->Call(Language::Get(textID), GenericDialogueType::OkCancel);
  if (Menu::Inst()->showGenericDialog->popReturnValue() == GenericDialogueReturn::Cancel) co_yield Quit();
}

Wait ProgramDirector::Run_::Disconnect() { return NetworkBigBoss::Instance()->CallDisconnect(disconnectTimeout); }

bool ProgramDirector::Run_::UserChanged() { return !::Engagement::Inst()->UserIndexUpToDate(); }

void ProgramDirector::Run_::GiveChallengeSteeds() {
  CampaignSaveData& campaign = *CampaignSaveData::current();
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  // Only a new campaign is touched, so a challenge under way keeps the steeds that it has.
  if (!challenge || !campaign.isNew()) return;
  const int biome = BiomeHolder::Inst()->BiomeIndex();
  campaign.ClearSteeds();
  campaign.SetupDefaultSteed(challenge->GetChallengeDefaultSteed(0, biome),
                             challenge->GetChallengeDefaultSteed(1, biome));
}
