/*
 * Carries an island run from loading through the intro into play, and handles the menu and the
 * prompt for a missing second player. The states are coroutines that wait, look at the shared
 * signal and flag, and yield a jump to the next state. Loading picks the first one; Playing then
 * loops, waking at the latest on the next update, until a check or a flag jumps away. The menu
 * goes back to the state it was opened from, which the jump listener set up in the preamble
 * records. Loading closes the session to joining and suppresses the idle detector, and Playing
 * lifts these again.
 */
#include "citizens/character.h"
#include "common/scene/pool.h"
#include "enemies/portals/portal.h"
#include "engine/input/input.h"
#include "engine/os/calendar.h"
#include "flow/intro_sequence.h"
#include "flow/loading/loader.h"
#include "flow/program_director.h"
#include "flow/run/run_routine.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "platform/cloud/playfab_manager.h"
#include "platform/stats/stats.h"
#include "presentation/camera/camera_marshaller.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "services/input/inactive_input_detector.h"
#include "services/input/input_action_ids.h"
#include "services/input/touch_controls.h"
#include "ui/ingame/curtain_handler.h"
#include "ui/map/map_timeline_menu.h"
#include "ui/menu/menu.h"
#include "wildlife/guide/tutorial_manager.h"
#include "world/biome/campaign_data.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"
#include "world/nature/beach.h"
#include "world/nature/grass.h"
#include "world/world.h"

namespace {

using ShowPos = InfoText::ShowPos;

void LoadMapLands() {
  const Ref<ChallengeData> challenge = ChallengeData::Current();
  const Ref<MapTimelineMenu> map = Menu::Inst()->mapTimelineMenu;
  map->ClearLands();
  map->LoadLands(challenge ? challenge->mapLandPrefabs : CampaignData::Inst()->mapLandPrefabs);
}

/// Sows grass from the beach to the cliff, on an island whose save has lost it.
void RepopulateGrass() {
  constexpr float spacing = 10.f;
  const Managers& managers = *Managers::Inst();
  const auto& portals = managers.dominion->AllPortals();
  const auto cliff =
      std::ranges::find_if(portals, [](Ref<Portal> portal) { return portal->type == Portal::Type::Cliff; });
  // With no cliff portal on the island, the strip is measured from x = -1 instead.
  const float cliffX = cliff == portals.end() ? -1.f : (*cliff)->x();
  const float beachX = Scenes::FindComponent<Beach>()->x();
  // The cliff may lie on either side of the beach, so the loop runs from the smaller x up to the
  // larger, which is itself left out. With the cliff at -40 and the beach at 25, seven patches are
  // spawned: at -40, -30 and so on up to 20.
  for (float x = std::min(cliffX, beachX); x < std::max(cliffX, beachX); x += spacing) {
    managers.world->AddGrass(Pool::Spawn(managers.holder->grassPrefab, {x, 1.f, 0.f}, 0.f, managers.world->gameLayer));
  }
  managers.world->ExpandGrass();
}

/// Puts a subject who has been pushed through the ground back on top of it.
void CheckForFallThroughObjects() {
  for (const Ref<Character>& subject : Managers::Inst()->dominion->characters()) {
    // The test uses the negated ground level, so a subject only slightly too low is left alone.
    // Only the height is corrected; the subject keeps its place along the island.
    if (subject->y() < -World::GroundLevelHeight) subject->setY(World::GroundLevelHeight);
  }
}

// Adds the last frame to the totals, measured in in-game days. With 10 seconds to the in-game hour
// a day lasts 240 seconds, so a frame of 0.024 seconds adds 0.0001. Only Playing calls this, so
// time spent in the intro or the menu is not counted.
void CountPlayTime() {
  const float days = Time::deltaTime() / (Managers::Inst()->director->secondsPerInGameHour * 24.f);
  CampaignSaveData& campaign = *CampaignSaveData::current();
  IslandSaveData& island = *IslandSaveData::loaded();
  campaign.playTimeDays += static_cast<double>(days);
  island.playTimeDays += static_cast<double>(days);
  // Copied after the campaign's total has grown, so the island's stamp includes this frame.
  island.lastPlayedTimeDays = campaign.playTimeDays;
}

/// The curtain closes as far as the skip button has been held, and opens again when it is let go.
void DimForSkip(float share) {
  CurtainHandler& curtain = *CurtainHandler::Inst();
  curtain.SetCurtainActive(true);
  // Each call sets the alpha afresh and starts the fade from there. While the calls keep coming
  // they override the fade; once they stop, it runs on by itself.
  curtain.SetCurtainAlpha(share);
  curtain.FadeOut(1.f);
}

}  // namespace

Routine::Steps Game::Run_::Preamble() {
  Routine::OnGoto().Subscribe(this, [this](int from, int to) {
    // The listener hears of every jump, so this names the state just left. Menu_ passes it to its
    // own closing jump, and must read it before that jump overwrites it.
    previousState = static_cast<State>(from);
    if (static_cast<State>(to) == State::NetworkClientPlaying) ChallengeHolder::Inst()->UpdateCrownMaterial();
  });
  co_return;
}

Routine::Steps Game::Run_::Loading() {
  co_yield Routine::ResetToHere;
  const Ref<CurtainHandler> curtain = CurtainHandler::Inst();
  NetworkBigBoss::EnterUnjoinableSegment();
  if (const auto detector = InactiveInputDetector::Inst()) detector->Suppress();
  Managers::Inst()->touchControls->SetTouchHintsVisible(false);
  LoadMapLands();

  // Without authority this machine is a client: it starts the remote game and jumps to the
  // client's playing state. The steps after this block are therefore the host's alone.
  self->listenForBoot = !HasAuth();
  if (self->listenForBoot) {
    Log::Info("Activated clientside boot listener");
    self->StartRemoteGame();
    curtain->HideCurtainModal();
    co_yield Routine::Goto(State::NetworkClientPlaying);
  }

  // Kept in a local because both the start date and the choice of intro depend on the same answer.
  const bool isNewIsland = IslandSaveData::loaded()->isNew();
  if (isNewIsland) IslandSaveData::loaded()->realStartDateTime = Calendar::Now();
  const bool playIntro = isNewIsland && self->playerStartX && !Managers::IsP2Active();
  // An active curtain has three cases. With a client present it shows a message; with no intro to
  // come it starts to fade here; before an intro it stays closed until the loader has been hidden
  // further down.
  if (curtain->CurtainIsActive() && NetworkBigBoss::IsClientPresent()) {
    curtain->SetCurtainModal("modalClientInbound");
  } else if (curtain->CurtainIsActive() && !playIntro) {
    curtain->FadeOut(4.f);
  }
  OnGameStart();

  if (playIntro) {
    // Hiding the loader may already be under way. It is called and waited for only when it has not
    // started, so that it is not begun a second time.
    if (!Loader::Inst()->Hide()->started()) co_yield Loader::Inst()->Hide()->Call();
    if (curtain->GetCurtainAlpha() != 0.f) curtain->FadeOut(3.f);
    self->_introSequence->RunIntro();
    co_yield Routine::Goto(State::Intro);
  }
  // The exchange clears the mark as it reads it, so the grass is sown once for each time the mark
  // is set, not on every load.
  if (std::exchange(IslandSaveData::loaded()->repopGrassHack, false)) {
    Log::Error("Detected grass repopulation hack required!");
    RepopulateGrass();
  }
  co_yield Routine::Goto(self->CaveDeath() ? State::GreedDefeat : State::Playing);
}

Routine::Steps Game::Run_::Intro() {
  const Ref<IntroSequence> intro = self->_introSequence;
  const bool maySkip = GlobalSaveData::loaded()->HasCompletedTutorial();
  const Ref<InfoText> introduction = ShowHint(Hint::Introduction, ShowPos::P1MainCamera, 0.5f);
  // The statistic is the device's own record of the finished tutorial, which a new campaign keeps.
  if (maySkip) ShowHint(Hint::SkipIntro, ShowPos::P1MainCamera, 1.f, 10.f);
  ShowHint(Hint::RulerAbilityControls, ShowPos::P1MainCamera, 22.f, 15.f, false);

  Ref<InfoText> moveHint;
  // One pass runs per update at the latest, because the wait below ends after one update even if
  // no argument changes. Both timers rely on this, since each pass adds a single frame's time.
  for (float waited = 0.f, skipHeld = 0.f;;) {
    waited += Time::deltaTime();
    const Wait signalled = Wait::Until().ArgChange(signalArgument);
    const Wait flagged = Wait::Until().ArgChange(flagArgument);
    co_yield signalled | flagged | Wait::For().Updates(1);
    co_yield UserAndJoinCheck();
    if (MenuWasAskedFor()) co_yield Routine::Goto(State::Menu);

    // Both ways of skipping, the held pay button and the abort request, count only for a player
    // who has completed the tutorial.
    const bool skipping = maySkip && (Input::GetPlayer(0).GetButton(InputActionIds::Pay) || self->_abortIntro);
    // Letting go sets the count back to zero, so the hold must be unbroken. With a hold duration
    // of 2 seconds, half a second held closes the curtain to an alpha of 0.25, and the skip comes
    // once the count exceeds 2.
    skipHeld = skipping ? skipHeld + Time::deltaTime() : 0.f;
    if (skipHeld > intro->skipButtonHoldDuration) {
      self->AbortIntroAndTutorial();
      co_yield Routine::Goto(State::Playing);
    } else if (skipping) {
      if (moveHint) moveHint->FadeOut();
      DimForSkip(skipHeld / intro->skipButtonHoldDuration);
    }

    // The stick is tested first, so the intro is asked about an attempt to move only while there
    // is a push.
    if (IsPushingStick(0) && intro->PlayerTriedToMove()) {
      if (introduction) introduction->FadeOut();
      if (moveHint) moveHint->FadeOut();
      co_yield Wait::For().Seconds(intro->panDelay);
      co_yield Routine::Goto(State::Playing);
    }
    // ShowHint returns null when the tutorial has no such text. The pointer then stays empty and
    // the hint is asked for again on the next pass.
    if (!moveHint && waited > intro->moveHintDelay) moveHint = ShowHint(Hint::Move, ShowPos::P1MainCamera);
  }
}

Routine::Steps Game::Run_::Playing() {
  if (!Loader::Inst()->isActive()) Managers::Inst()->touchControls->SetTouchHintsVisible(true);
  // Ordinary play and multiplayer challenges can be joined; any other challenge keeps the session
  // closed as Loading left it.
  if (!InChallenge() || ChallengeData::InMpChallenge()) NetworkBigBoss::ExitUnjoinableSegment();
  // A client who is present but has not caught up does not yet count as a partner.
  const bool hasPartner =
      Managers::COOP_ENABLED || (NetworkBigBoss::IsClientPresent() && NetworkBigBoss::HasClientCaughtUp());
  if (ChallengeData::InMpChallenge() && !hasPartner) co_yield Routine::Goto(State::WaitingForP2);
  // Playing is entered again after each visit to the menu, when the cameras may already be split.
  if (Managers::COOP_ENABLED && !CameraMarshaller::Inst()->camerasCurrentlySplit()) {
    CameraMarshaller::Inst()->StartSplitCameras(false);
  }
  if (const auto detector = InactiveInputDetector::Inst()) detector->EndSuppress();
  Managers::Inst()->tutorial->InstantiateAutoLoadedTutorials();

  for (;;) {
    // The waits are built anew on every pass, and met() later tells which of them ended the
    // combined wait. More than one may have done so.
    const Wait becameSafe = Wait::Until().True(Managers::Inst()->dominion->iIsSafe());
    const Wait signalled = Wait::Until().ArgChange(signalArgument);
    const Wait flagged = Wait::Until().ArgChange(flagArgument);
    co_yield becameSafe | signalled | flagged | Wait::For().Updates(1);
    const bool shouldSave = becameSafe.met() || (signalled.met() && signal == RunSignal::SaveNow);

    CountPlayTime();
    co_yield UserCheck();
    bool prompted = false;
    // The flag is looked at on every pass and not just when it changes, so a flag that could not
    // be acted on earlier gets another chance.
    if (flag != RunFlag::None) co_yield ActOnFlagInPlay(prompted);

    // A pass in which a co-op prompt was shown does not save. RestartCheck must follow the save
    // directly, as it reads the answer given to that save's failure prompt.
    if (shouldSave && !prompted) {
      co_yield self->saveGameWithFailurePrompt->Call();
      co_yield RestartCheck();
    } else if (MenuWasAskedFor()) {
      co_yield Routine::Goto(State::Menu);
    }
  }
}

Routine::Steps Game::Run_::ActOnFlagInPlay(bool& prompted) {
  switch (flag) {
    case RunFlag::Lost:
    case RunFlag::TimeUp:
      // While progression is blocked the flag stays set, so the loss follows on the first pass
      // after the block is lifted. SailAway below waits in the same way.
      if (!self->blockStateProgression) co_yield Routine::Goto(State::Loss);
      break;
    case RunFlag::SailAway:
      if (self->blockStateProgression) break;
      NetworkBigBoss::EnterUnjoinableSegment();
      // The reign's record of this land is brought up to date before the jump, while the island is
      // still the current one.
      CampaignSaveData::current()->currentReign.UpdateCurrentLandInfo();
      co_yield Routine::Goto(State::SailingAway);
      break;
    case RunFlag::GreedDefeat:
    case RunFlag::ChallengeEnd:
      NetworkBigBoss::EnterUnjoinableSegment();
      co_yield Routine::Goto(flag == RunFlag::GreedDefeat ? State::GreedDefeat : State::ChallengeEnd);
      break;
    case RunFlag::ForceDisconnect:
      Log::Error("Set Result: Disconnected (Game:648)");
      ProgramDirector::Signal(ProgramDirector::RunSignal::ForceDisconnect);
      co_yield QuitWith(Result::Disconnected);
      break;
    default: co_yield ActOnCommonFlag(prompted);
  }
}

Routine::Steps Game::Run_::WaitingForP2() {
  Log::Info("Waiting for p2 to join..");
  Managers::Inst()->world->SetTimeScale(0.f);
  co_yield Menu::Inst()->showTwoPlayersRequiredPrompt->Call();

  switch (Menu::Inst()->showTwoPlayersRequiredPrompt->popReturnValue()) {
    case TwoPlayersRequiredPromptReturn::Join:
      Time::setTimeScale(1.f);
      co_yield QuitWith(Result::Join);
      break;
    case TwoPlayersRequiredPromptReturn::QuitChallenge:
      // The save is made before the campaign and challenge are reset to 0, so it still belongs to
      // the challenge being left.
      co_yield self->saveGameWithFailurePrompt->Call(std::nullopt, true);
      GlobalSaveData::loaded()->setCurrentCampaign(0);
      GlobalSaveData::loaded()->setCurrentChallenge(0);
      co_yield LeaveWith(Result::None);
      break;
    // Playing checks for a partner again on entry, so without one the prompt comes straight back.
    default: Managers::Inst()->world->SetTimeScale(1.f); co_yield Routine::Goto(State::Playing);
  }
}

Routine::Steps Game::Run_::Menu_() {
  // Online the world goes on behind the menu, and a payment would hang in the air.
  if (NetworkBigBoss::IsOnline() && NetworkBigBoss::IsPeerListening()) {
    const Ref<Dominion> dominion = Managers::Inst()->dominion;
    (HasAuth() ? dominion->playerOne : dominion->playerTwo)->DropFloatingCoins();
  }
  if (ProgramDirector::IsHost()) CheckForFallThroughObjects();

  co_yield Menu::Inst()->showMainPanel->Call(signalArgs.playerId, signalArgs.interactable,
                                             Menu::MainButtonPress::Login);
  co_yield UserCheck();
  // Flags come before the menu's answer: if one of them ends the run, its jump is taken and the
  // player's choice is never acted on. When neither step jumps, the run resumes where it was.
  co_yield ActOnFlagAfterMenu();
  co_yield ActOnMenuChoice(Menu::Inst()->showMainPanel->popReturnValue());
  co_yield Routine::Goto(previousState);
}

// Has the same task as ActOnFlagInPlay, but serves both sides, since host and client share the
// menu. HasAuth picks between the host's ending and the client's.
Routine::Steps Game::Run_::ActOnFlagAfterMenu() {
  bool prompted = false;
  switch (flag) {
    case RunFlag::Lost:
    case RunFlag::TimeUp: co_yield Routine::Goto(HasAuth() ? State::Loss : State::NetworkClientEnding); break;
    case RunFlag::SailAway: co_yield Routine::Goto(HasAuth() ? State::SailingAway : State::NetworkClientEnding); break;
    case RunFlag::GreedDefeat:
      co_yield Routine::Goto(HasAuth() ? State::GreedDefeat : State::NetworkClientGreedDefeat);
      break;
    case RunFlag::ChallengeEnd: co_yield Routine::Goto(State::ChallengeEnd); break;
    case RunFlag::Disconnected: co_yield QuitIfDisconnected("(Game: 745)"); break;
    case RunFlag::HostChangedLand:
      self->FadeIslandOut();
      co_yield QuitWith(Result::HostChangedLand);
      break;
    case RunFlag::UserChanged: co_yield QuitWith(Result::UserChanged); break;
    // The answer in `prompted` is not used here, because no save follows that it would have to
    // hold back.
    default: co_yield ActOnCommonFlag(prompted);
  }
}

// Choices that leave the campaign go through LeaveWith, which runs PreExitCampaign first. Join,
// Disconnect and Quit use QuitWith and go without it. None falls through, and Menu_ then returns
// to the previous state.
Routine::Steps Game::Run_::ActOnMenuChoice(MainResult choice) {
  switch (choice) {
    case MainResult::RestartCampaign: co_yield LeaveWith(Result::RestartCampaign); break;
    case MainResult::RestartIsland: co_yield LeaveWith(Result::RestartIsland); break;
    case MainResult::LoadCampaign0: co_yield LeaveWith(Result::LoadCampaign0); break;
    case MainResult::LoadCampaign1: co_yield LeaveWith(Result::LoadCampaign1); break;
    case MainResult::LoadCampaign2: co_yield LeaveWith(Result::LoadCampaign2); break;
    case MainResult::StartNewChallenge: co_yield LeaveWith(Result::StartNewChallenge); break;
    case MainResult::LoadChallenge: co_yield LeaveWith(Result::LoadChallenge); break;
    case MainResult::Join:
      Time::setTimeScale(1.f);
      co_yield QuitWith(Result::Join);
      break;
    case MainResult::Disconnect:
      Time::setTimeScale(1.f);
      Log::Error("Set Result: Disconnect (Game:848)");
      co_yield QuitWith(Result::Disconnect);
      break;
    case MainResult::Quit:
      Time::setTimeScale(0.f);
      // The run does not finish until the pending transaction has ended, with time standing still
      // meanwhile.
      co_yield PlayfabManager::Inst()->waitForTransaction->Call();
      co_yield QuitWith(Result::Quit);
      break;
    case MainResult::SwitchUser:
      Time::setTimeScale(1.f);
      // Only the side with authority saves; a client switches user without saving.
      if (HasAuth()) co_yield self->saveGameWithFailurePrompt->Call(std::nullopt, true);
      co_yield LeaveWith(Result::SwitchUser);
      break;
    case MainResult::None: break;
  }
}

// The result must be set before this state is entered, which QuitWith sees to.
Routine::Steps Game::Run_::Quitting() { co_yield Routine::Complete; }
