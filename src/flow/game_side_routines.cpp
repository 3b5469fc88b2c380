/*
 * Runs the jobs that go on beside the main run: saving, the co-op prompts and cinematics.
 * `CreateSideRoutines` must come first, as it fills the handles through which they are called. The
 * prompts share a pattern: take input away, wait for the menu's own routine, pop its answer and
 * hand input back. Each sets its result before the first prompt opens, so a default stands until
 * there is an answer.
 */
#include "common/scene/managers.h"
#include "common/units/util.h"
#include "flow/cinematics/cinematic_manager.h"
#include "flow/game.h"
#include "flow/program_director.h"
#include "monarch/controllable.h"
#include "platform/cloud/playfab_manager.h"
#include "platform/engagement.h"
#include "realm/director.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "services/input/inactive_input_detector.h"
#include "ui/ingame/curtain_handler.h"
#include "ui/ingame/interface_overlay.h"
#include "ui/menu/menu.h"

namespace {

constexpr float cinematicCurtainSeconds = 3.f;

void LogNotSaved(std::string_view why) {
  Log::Info("<color=blue>[SAVE]</color> {0} - {1} - {2}", why,
            Util::TimeToString(Managers::Inst()->director->currentTime()), Time::frameCount());
}

/// Puts the world back after a cinematic, however its routine ends.
class CinematicEnding {
 public:
  explicit CinematicEnding(bool liftCurtain) : _liftCurtain(liftCurtain) {}
  // A copy would run the clean-up a second time.
  CinematicEnding(const CinematicEnding&) = delete;
  ~CinematicEnding() {
    // The manager may already be gone when the routine is torn down, and then there is nothing to
    // put back.
    if (!CinematicManager::InstExists()) return;
    // An exception must not leave a destructor, so the work runs guarded.
    Guarded(nullptr, [this] {
      const Ref<CurtainHandler> curtain = CurtainHandler::Inst();
      if (_liftCurtain && curtain->GetCurtainAlpha() != 0.f) curtain->FadeOut(cinematicCurtainSeconds);
      CinematicManager::Inst()->CleanUp();
    });
  }

 private:
  bool _liftCurtain;
};

}  // namespace

void Game::CreateSideRoutines() {
  saveGameWithFailurePrompt = Skein::Create<&Game::SaveGameWithFailurePrompt_>(this, {.startNow = true});
  askCoopPrompt = Skein::Create<&Game::AskCoopPrompt_>(this);
  askEndCoopPrompt = Skein::Create<&Game::AskCoopEndPrompt_>(this);
  showCinematic = Skein::Create<&Game::ShowCinematicRoutine>();
}

ROUTINE(Game::SaveGameWithFailurePrompt_)
    .Slots("land", "hideRestartOptions", "includeGlobal", "includeIsland")
    .Defaults(std::optional<int>(), false, true, true);
Routine::Steps Game::SaveGameWithFailurePrompt_(std::optional<int> land, bool hideRestartOptions, bool includeGlobal,
                                                bool includeIsland, Routine::Return<SaveFailureResponse>& result) {
  co_yield Routine::StartsHere;
  // Goes round again only when the player answers `TryAgain`.
  for (;;) {
    // Set anew on each pass, so a retry that succeeds does not return the earlier `TryAgain`.
    result = SaveFailureResponse::ContinueAnyway;
    // The island that a client stands on is its host's, and must not replace one of its own.
    if ((!includeGlobal && !includeIsland) || ProgramDirector::IsClient()) co_return;
    if (!CanSave()) co_return LogNotSaved("Cancelled Save, CanSave is false!");

    bool failed = false;
    // Filled in once and kept, so a retry writes the same land as the first attempt.
    if (!land) land = CampaignSaveData::current()->currentLand;
    interfaceOverlay->ShowSaveIcon();
    co_yield WriteSaves(*land, includeGlobal, includeIsland, failed);
    interfaceOverlay->HideSaveIcon();
    // No prompt is shown when the user has changed in the meantime, even if the save failed.
    if (!failed || !Engagement::Inst()->UserIndexUpToDate()) co_return;

    ReleasePlayers();
    co_yield Menu::Inst()->showSaveFailurePrompt->Call(hideRestartOptions);
    // Input goes to the monarchs, not to whoever held it before; the co-op prompts below restore
    // the previous holder.
    ReturnInputToMonarchs();
    const SaveFailureResponse answer = Menu::Inst()->showSaveFailurePrompt->popReturnValue();
    result = answer;
    if (answer != SaveFailureResponse::TryAgain) co_return;
  }
}

Routine::Steps Game::WriteSaves(int land, bool includeGlobal, bool includeIsland, bool& failed) {
  // Asked again because saving may have become impossible since the caller's test. Leaving here
  // keeps `failed` false, so no prompt follows, and no transaction has been opened yet.
  if (!CanSave()) co_return LogNotSaved("Aborted Save, CanSave became false!");
  PlayfabManager::Inst()->BeginTransaction("SaveGame");
  // An island that was not asked for cannot hold back the global save.
  bool islandIsSafe = !includeIsland;
  if (includeIsland) {
    const GlobalSaveData& global = *GlobalSaveData::loaded();
    co_yield IslandSaveData::TrySave()->Call(global.currentCampaign(), land, global.currentChallenge());
    const SaveLoadResult islandResult = IslandSaveData::TrySave()->popReturnValue();
    // Success and failure are read separately: a result that is neither holds back the global save
    // without counting as failed.
    islandIsSafe = SaveLoadResultX::IsSuccess(islandResult);
    failed = SaveLoadResultX::IsFailure(islandResult);
  }
  // The global save follows only a good island save, so that it does not get ahead of the island
  // it belongs to.
  if (includeGlobal && islandIsSafe && Engagement::Inst()->UserIndexUpToDate()) {
    co_yield GlobalSaveData::TrySave()->Call();
    // The new result is popped first, so that it is collected even when `failed` is already true;
    // an earlier failure is kept.
    failed = SaveLoadResultX::IsFailure(GlobalSaveData::TrySave()->popReturnValue()) || failed;
  }
  PlayfabManager::Inst()->EndTransaction("SaveGame");
}

ROUTINE(Game::AskCoopPrompt_);
Routine::Steps Game::AskCoopPrompt_(Routine::Return<CoopPromptResponse>& result) {
  result = CoopPromptResponse::StaySinglePlayer;
  const Ref<IControllable> previous = _currentControllable;
  SendInputTo(nullptr);

  co_yield Menu::Inst()->showCoopPrompt->Call();
  const CoopPromptResponse answer = Menu::Inst()->showCoopPrompt->popReturnValue();
  result = answer;
  // The detector is optional; without one the answer is only returned.
  if (const auto detector = InactiveInputDetector::Inst()) detector->PostCoopPrompt(answer);
  SendInputTo(previous);
}

ROUTINE(Game::AskCoopEndPrompt_);
Routine::Steps Game::AskCoopEndPrompt_(Routine::Return<CoopEndPromptResponse>& result) {
  result = CoopEndPromptResponse::StaySplitscreen;
  const Ref<IControllable> previous = _currentControllable;
  const Ref<IControllable> previousSecondary = _secondaryControllable;
  ReleasePlayers();

  co_yield Menu::Inst()->showCoopEndPrompt->Call();
  const CoopEndPromptResponse answer = Menu::Inst()->showCoopEndPrompt->popReturnValue();
  result = answer;
  if (const auto detector = InactiveInputDetector::Inst()) detector->PostCoopEndPrompt(answer);
  SendInputTo(previous);
  // When the second player leaves, that slot stays empty, as `ReleasePlayers` left it.
  if (answer == CoopEndPromptResponse::StaySplitscreen) SendSecondaryInputTo(previousSecondary);
}

ROUTINE(Game::ShowCinematicRoutine)
    .Defaults(CinematicSequenceID::CrownLoss, true)
    .Slots("cinematicSequence", "hideCurtainPostCinematic");
Routine::Steps Game::ShowCinematicRoutine(CinematicSequenceID cinematicSequence, bool hideCurtainPostCinematic) {
  const Ref<CurtainHandler> curtain = CurtainHandler::Inst();
  // An inactive curtain is made clear before it is switched on, so that it does not flash up with
  // an old alpha.
  if (!curtain->CurtainIsActive()) {
    curtain->SetCurtainAlpha(0.f);
    curtain->SetCurtainActive(true);
  }
  // A curtain that is already closed saves both the fade and its three seconds.
  if (curtain->GetCurtainAlpha() != 1.f) {
    curtain->FadeIn(cinematicCurtainSeconds);
    co_yield Wait::For().Seconds(cinematicCurtainSeconds);
  }

  const Ref<CinematicManager> cinematics = CinematicManager::Inst();
  cinematics->Init();
  // Made before the cinematic is set up, so that a failure or a stop from here on still cleans up.
  // It needs a name: a temporary would be destroyed on this very line.
  const CinematicEnding ending(hideCurtainPostCinematic);
  cinematics->InitCinematic(cinematicSequence);
  co_yield cinematics->PlayCinematic(cinematicSequence);
}
