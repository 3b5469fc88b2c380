/*
 * Takes the director from reading an island's save, through the splash, the main scene and the
 * building of the island, to play and what follows from its result. LoadIslandSave leaves the
 * load's result in TryLoad, and BuildingLevel takes it out to choose between rebuilding the saved
 * island and generating a new one. RunningGame unloads the main scene after play, writes the
 * result into the saves and jumps to the state that fits it. The current campaign, land and
 * challenge together name the island save that is loaded or set aside.
 */
#include "common/scene/managers.h"
#include "flow/game.h"
#include "flow/loading/loader.h"
#include "flow/program/program_routine.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "platform/cloud/playfab_manager.h"
#include "platform/stats/stats.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "ui/challenges/challenge_menu.h"
#include "ui/ingame/curtain_handler.h"
#include "ui/menu/menu.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"
#include "world/level/level.h"

namespace {

using Step = ILoader::Step;

/// While the world is being built, the waits that its objects make must not become the program routine's own.
class WaitsOff {
 public:
  WaitsOff() { Routine::SetWaitEnabled(false); }
  WaitsOff(const WaitsOff&) = delete;
  // Waits are switched on whatever they were before, so these guards must not be nested, and a
  // scope that holds one must end before the next co_yield.
  ~WaitsOff() { Routine::SetWaitEnabled(true); }
};

bool SetCurrentIslandAside() {
  const GlobalSaveData& global = *GlobalSaveData::loaded();
  return IslandSaveData::SetAside(global.currentCampaign(), CampaignSaveData::current()->currentLand,
                                  global.currentChallenge());
}

void SelectCampaign(int slot) {
  GlobalSaveData::loaded()->setCurrentChallenge(0);
  GlobalSaveData::loaded()->setCurrentCampaign(slot);
}

bool ChangesChallenge(GameResult result) {
  return result == GameResult::StartNewChallenge || result == GameResult::RestartChallenge ||
         result == GameResult::EndChallenge || result == GameResult::LoadChallenge;
}

}  // namespace

Routine::Steps ProgramDirector::Run_::LoadingIslandSaveData() {
  co_yield BiomeHolder::Inst()->loadBiomeAsync->Call();
  if (!BiomeHolder::Inst()->curBiomeData) {
    Log::Fault("The game cannot go on without its biome");
    co_yield Quit();
  }
  Time::setTimeScale(1.f);
  Loader::Inst()->ShowProgress(Step::CheckSave, 1.f, false);
  co_yield LoadIslandSave();
  co_yield UserCheck();
}

// Tries until the save is loaded, found missing, or set aside as damaged; in the last two cases
// BuildingLevel finds no success in the stored result and generates an island instead. Other
// failures, and damage that could not be set aside, lead to the retry prompt and another pass.
Routine::Steps ProgramDirector::Run_::LoadIslandSave() {
  using namespace SaveLoadResultX;
  for (;;) {
    const GlobalSaveData& global = *GlobalSaveData::loaded();
    co_yield IslandSaveData::TryLoad()->Call(global.currentCampaign(), CampaignSaveData::current()->currentLand,
                                             global.currentChallenge());
    // Peeked and not popped, since BuildingLevel still needs this result.
    const SaveLoadResult result = IslandSaveData::TryLoad()->peekReturnValue();
    if (!IsFailure(result) || IsMissing(result)) co_return;
    if (IsCorrupted(result)) {
      co_yield ReportDamage("menuIslandDataCorrupted");
      if (SetCurrentIslandAside()) co_return;
    }
    co_yield RetryOrQuit("menuIslandDataCorrupted");
  }
}

Routine::Steps ProgramDirector::Run_::ShowingSplash() {
  const bool isNew = CampaignSaveData::current()->isNew();
  if (isNew) {
    co_yield Loader::Inst()->ShowSplashScreens()->Call();
    // The biome that the player chose is read now, rather than at its first use on the way to the island.
    co_yield BiomeHolder::Inst()->loadBiomeAsync->Call();
    if (!BiomeHolder::Inst()->curBiomeData) {
      Log::Fault("The game cannot go on without its biome");
      co_yield Quit();
    }
    // This has to follow the load above, as it takes the limit from the biome that is now current.
    CampaignSaveData::current()->SetMaxIslands(BiomeData::Current()->MaxIslands());
  }
  // The exchange stands first so that the flag is cleared even for a new campaign; behind isNew,
  // the short circuit would skip it and leave a second reroll pending.
  const bool allowReroll = std::exchange(CampaignSaveData::current()->needsPlayerReroll, false) || isNew;
  if (allowReroll) {
    CampaignSaveData::current()->RandomizePlayerOneAppearance();
    CampaignSaveData::current()->RandomizePlayerTwoAppearance();
  }
  GiveChallengeSteeds();
  co_yield UserCheck();
  co_yield Loader::Inst()->ShowPlayer()->Call();
  // A new campaign gets its reroll in BuildingLevel, once the island is there, so it is left out
  // here.
  if (allowReroll && !isNew) co_yield Loader::Inst()->AllowPlayerAppearanceReroll()->Call();
}

Routine::Steps ProgramDirector::Run_::LoadingMainScene() {
  Time::setTimeScale(0.f);
  if (NetworkBigBoss::IsClientPresent()) {
    Log::Info("Sending biome to client");
    NetworkBigBoss::SendWorldInfo();
  }
  if (!Scenes::Find(MainScene)) {
    CurtainHandler::Inst()->FadeIn(CurtainSeconds);
    co_yield LoadMainScene();
    co_yield UserCheck();
  }
  Loader::Inst()->ShowProgress(Step::LoadMainScene, 1.f, true);
  Scenes::SetActive(Scenes::Find(MainScene));
}

Routine::Steps ProgramDirector::Run_::BuildingLevel() {
  Loader::Inst()->ShowProgress(Step::GenerateOrLoad, 0.5f, true);
  NetworkPostbox::RefreshStorage();
  const bool fromSave = SaveLoadResultX::IsSuccess(IslandSaveData::TryLoad()->popReturnValue());
  Managers::Inst()->game->SetCurrentLand(CampaignSaveData::current()->currentLand);
  co_yield fromSave ? RebuildIsland() : GenerateIsland();
  {
    // The guard ends with these braces, because waits must work again for the co_yields that
    // follow.
    const WaitsOff waitsOff;
    Managers::Inst()->OnLevelLoaded(fromSave);
    Loader::Inst()->ShowProgress(Step::GenerateOrLoad, 1.f, true);
    if (NetworkBigBoss::HasWorldAuth()) CampaignSaveData::current()->ApplyToScene();
  }
  if (NetworkBigBoss::IsClientPresent()) co_yield Wait::ForUpdate;

  const bool isNew = CampaignSaveData::current()->isNew();
  // The condition reads as (isNew || isExpo). The other branch counts real seconds because
  // LoadingMainScene sets the time scale to 0 and RunningGame is what raises it again.
  co_yield isNew || Loader::Inst()->isExpo() ? Loader::Inst()->AllowPlayerAppearanceReroll()->Call()
                                             : Wait::For().RealSeconds(1.f);
  if (isNew) {
    Managers::Inst()->stats->SetStat(Stat::BiomeIndex, CampaignSaveData::current()->biomeIndex);
    CampaignSaveData::current()->UpdateUnlockedRulersStat();
  }
  co_yield UserCheck();
}

Routine::Steps ProgramDirector::Run_::GenerateIsland() {
  IslandSaveData::loaded()->land = CampaignSaveData::current()->currentLand;
  {
    const WaitsOff waitsOff;
    const Ref<ChallengeData> challenge = ChallengeData::Current();
    Managers::Inst()->level()->GenerateCurrentConfig(challenge ? challenge->challengeSeed : -1);
  }
  while (Level::isGenerating) co_yield Wait::ForUpdate;
  if (!Level::hasFailed) co_return;
  Log::Fault("The game cannot go on without its island");
  co_yield Quit();
}

Routine::Steps ProgramDirector::Run_::RebuildIsland() {
  // The guard lives as long as the if statement, so waits are back on for the damage report. From
  // there the main scene is unloaded and the loading of the save starts over.
  if (const WaitsOff waitsOff; IslandSaveData::loaded()->TryPopObjectsToScene()) co_return;
  co_yield ReportDamage("menuIslandDataCorrupted");
  if (!SetCurrentIslandAside()) co_yield RetryOrQuit("menuIslandDataCorrupted");
  co_yield UnloadMain();
  co_yield CheckForPendingJoin();
  co_yield Routine::Goto(State::LoadingIslandSaveData);
}

Routine::Steps ProgramDirector::Run_::RunningGame() {
  CampaignSaveData::current()->currentReign.UpdateCurrentLandInfo();
  // The flag serves for one island: it is set below after SailedAway, so crossing to the next
  // island of a challenge does not show the logo again, and the exchange clears it.
  if (!std::exchange(skipNextChallengeLogo, false) && CampaignSaveData::current()->challengeId > 0) {
    co_yield Loader::Inst()->ShowChallenge()->Call();
  }
  const bool clientIsCatchingUp = NetworkBigBoss::IsClientPresent() && !NetworkBigBoss::HasClientCaughtUp();
  // While a client is present but has not caught up, the time scale is left as it is, so the world
  // does not start from here.
  if (NetworkBigBoss::HasWorldAuth() && !clientIsCatchingUp) Time::setTimeScale(1.f);
  NetworkBigBoss::NotifyLandChange();
  ChallengeHolder::Inst()->UpdateCrownMaterial();

  co_yield RunIsland();

  const GameResult result = Managers::Inst()->game->result();
  skipNextChallengeLogo = result == GameResult::SailedAway;
  if (result == GameResult::Join && Managers::COOP_ENABLED) Menu::Inst()->HandleCoopToggle(false);
  Loader::Inst()->ShowProgress(result == GameResult::Join ? Step::LoadMainScene : Step::CheckSave, 0.f, true);
  IslandSaveData::ClearPersistentObjects();
  IslandSaveData::ClearLoaded();
  ChallengeHolder::Inst()->RestoreChallengeDataOverride();

  // Asked once and held, since a changed user overrides the result: the branches for Join and Quit
  // and the changes to the saves are skipped, and the routine goes to Engagement.
  const bool userChanged = UserChanged();
  if (userChanged) co_yield Disconnect();
  co_yield UnloadMain();
  if (!userChanged && result == GameResult::Join) co_yield Routine::Goto(State::JoiningGame);
  if (!userChanged && result == GameResult::Quit) co_yield Quit();

  // Worked out before ApplyResultToSaves, which can change the current challenge in the same
  // global save that InChallenge is asked of.
  const bool reloadGlobal = Loader::Inst()->isExpo() || result == GameResult::Reload || ChangesChallenge(result) ||
                            (result == GameResult::RestartCampaign && GlobalSaveData::loaded()->InChallenge());
  if (!userChanged) co_yield ApplyResultToSaves(result);
  IslandSaveData::ClearLoaded();
  NetworkPostbox::RefreshStorage();
  if (userChanged || result == GameResult::SwitchUser) co_yield Routine::Goto(State::Engagement);

  if (ChallengeData::InSpChallenge()) co_yield Disconnect();
  if (reloadGlobal) co_yield Routine::Goto(State::LoadingGlobalSaveData);
  Loader::Inst()->UpdatePlayerAvatars();
  co_yield Routine::Goto(State::LoadingIslandSaveData);
}

Routine::Steps ProgramDirector::Run_::ApplyResultToSaves(GameResult result) {
  // All three are copied before the switch because EnterChallenge overwrites each of them in the
  // global save.
  const int slot = GlobalSaveData::loaded()->currentCampaign();
  const int challenge = GlobalSaveData::loaded()->currentChallenge();
  const bool playedInMp = GlobalSaveData::loaded()->currentChallengePlayedInMultiplayer;

  switch (result) {
    case GameResult::RestartCampaign:
      // With challenge 0 the campaign in the slot is deleted. Inside a challenge, restarting the
      // campaign means restarting that challenge, so control falls through.
      if (challenge == 0) {
        co_yield GlobalSaveData::TryDeleteCampaign()->Call(slot);
        break;
      }
      [[fallthrough]];
    case GameResult::RestartChallenge: co_yield EnterChallenge(challenge, playedInMp, true); break;
    case GameResult::StartNewChallenge: {
      const Ref<ChallengeMenu> menu = Menu::Inst()->challengeMenu();
      co_yield EnterChallenge(menu->SelectedChallengeID(), menu->SelectedChallengeMode() == ChallengeMode::Multiplayer,
                              true);
      break;
    }
    case GameResult::LoadChallenge: {
      const int id = Menu::Inst()->challengeMenu()->SelectedChallengeID();
      const CampaignSaveData* record = GlobalSaveData::loaded()->FindCampaignForChallengeId(id);
      // A challenge without a record counts as not played in multiplayer.
      co_yield EnterChallenge(id, record && record->challengePlayedInMultiplayer, false);
      break;
    }
    case GameResult::RestartIsland:
      PlayfabManager::Inst()->BeginTransaction("RestartIsland");
      co_yield IslandSaveData::TryDelete()->Call(slot, CampaignSaveData::current()->currentLand,
                                                 CampaignSaveData::current()->challengeId);
      co_yield GlobalSaveData::TrySave()->Call();
      PlayfabManager::Inst()->EndTransaction("RestartIsland");
      break;
    case GameResult::EndChallenge:
    case GameResult::LoadCampaign0:
    case GameResult::LoadCampaign1:
    case GameResult::LoadCampaign2:
      // LoadCampaign2 minus LoadCampaign0 gives slot 2, which holds as long as the three values
      // stay consecutive. EndChallenge goes to slot 0.
      SelectCampaign(result == GameResult::EndChallenge ? 0 : ToBits(result) - ToBits(GameResult::LoadCampaign0));
      co_yield GlobalSaveData::TrySave()->Call();
      break;
    default: break;
  }
}

Routine::Steps ProgramDirector::Run_::EnterChallenge(int selectedChallengeID, bool playedInMp, bool afresh) {
  // The old record is deleted before the challenge is made current and the change is saved. A
  // challenge goes with the invalid campaign index, just as SelectCampaign pairs a campaign slot
  // with challenge 0.
  if (afresh) co_yield GlobalSaveData::TryDeleteChallenge()->Call(selectedChallengeID);
  GlobalSaveData& global = *GlobalSaveData::loaded();
  global.setCurrentCampaign(GlobalSaveData::InvalidCampaignIndex);
  global.setCurrentChallenge(selectedChallengeID);
  global.currentChallengePlayedInMultiplayer = playedInMp;
  co_yield GlobalSaveData::TrySave()->Call();
}
