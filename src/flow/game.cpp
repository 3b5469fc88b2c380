/*
 * Turns what the rest of the game asks for into arguments of the run routine. Endings and
 * departures mostly hide the menu and set a RunFlag through SetArg2, while saving sends a
 * RunSignal through SetArg0. Setting an argument may resume the routine at once, so whatever an
 * ending reads, such as the cave death or the days of decay, is stored before the flag is raised.
 * Init looks up the scene's objects and creates the run, and state() is read from that run, not
 * kept here.
 */
#include "flow/game.h"

#include "buildings/ship/boat.h"
#include "common/scene/build_info.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "common/units/util.h"
#include "engine/input/input.h"
#include "engine/os/device.h"
#include "flow/intro_sequence.h"
#include "flow/program_director.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "net/static_calls.h"
#include "platform/stats/stats.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/divider_interface.h"
#include "presentation/camera/main_camera.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_manager.h"
#include "services/audio/audio_pool.h"
#include "services/input/touch_controls.h"
#include "ui/ingame/curtain_handler.h"
#include "ui/ingame/interface_overlay.h"
#include "ui/menu/menu.h"
#include "wildlife/guide/tutorial_manager.h"
#include "world/biome/biome_holder.h"
#include "world/cave/cave_helper.h"
#include "world/challenge/challenge_data.h"
#include "world/nature/forest.h"

REFLECT(Game, Manager) {
  FIELD(forceLowQuality);
  FIELD(gameOverSound);
  FIELD(victoryMusic);
  FIELD(creditsMusic);
}

REFLECT(GameData) { FIELD(diedInCave); }

ENUM_NAMES(GameState, Loading, Intro, Playing, Menu, Loss, GreedDefeat, SailingAway, NetworkClientPlaying,
           NetworkClientEnding, NetworkClientGreedDefeat, Quitting, ChallengeEnd, WaitingForP2);
ENUM_NAMES(GameResult, None, SailedAway, Lost, RestartCampaign, RestartIsland, Reload, LoadCampaign0, LoadCampaign1,
           LoadCampaign2, StartNewChallenge, RestartChallenge, EndChallenge, LoadChallenge, Join, Disconnect,
           Disconnected, HostChangedLand, SwitchUser, UserChanged, Quit);
ENUM_NAMES(GameRunSignal, ShowMenu, AdvanceEnding, SaveNow);
ENUM_NAMES(GameRunFlag, None, Lost, TimeUp, SailAway, GreedDefeat, Disconnected, JoinRemoteGame, HostChangedLand,
           CoopPrompt, CoopEndPrompt, UserChanged, ForceDisconnect, ChallengeEnd, Reload, P2LeftMpChallenge,
           LoadCampaign0, LoadCampaign1, LoadCampaign2);

namespace {

constexpr int lastSlowSdkLevel = 20;
/// The version that the log of a run's creation names.
constexpr std::string_view createdVersion = "1.1.18";
constexpr float quickTravelDays = 10.f;

}  // namespace

void Game::OnCreate() {
  RegisterStaticCalls();
  // Only going into the background opens the menu. Coming back does not close it.
  Application::OnPauseChanged().Subscribe(this, [](bool paused) {
    if (paused) ShowMenuIfInGame();
  });
  Application::OnFocusChanged().Subscribe(this, [](bool focused) {
    if (!focused) ShowMenuIfInGame();
  });
  Log::Error("Game created. Version: {0} Revision: {1} Hash: {2} Branch: {3}", createdVersion, BuildInfo::revision,
             BuildInfo::hash, BuildInfo::branch);
}

void Game::Init() {
  ++numberOfPlaythroughsInSession;
  ChooseQuality();
  AudioPool::Clean();

  interfaceOverlay = Scenes::FindComponent<InterfaceOverlay>();
  dividerInterface = Scenes::FindComponent<DividerInterface>();
  _mainCamera = CameraMarshaller::Inst()->GetCamera(0);
  _secondCamera = CameraMarshaller::Inst()->GetCamera(1);
  _introSequence = GetComponent<IntroSequence>();
  // AbortIntroAndTutorial uses the sequence without testing it, so its absence is reported here.
  if (!_introSequence) Log::Fault(this, "The game needs an IntroSequence on its own object");
  Input::OnControllerPreDisconnect().Subscribe(this, &Game::RedistributeControllers);

  // Comes after the lookups, so that the routines find the cameras, the overlay and the intro
  // already set.
  CreateRun();
  CreateSideRoutines();
}

void Game::ChooseQuality() {
  // Android at level 20 or lower gets the low quality, level 21 the high one. On other platforms
  // the level is not asked for.
  const bool isOldPhone = Device::platform() == RuntimePlatform::Android && Util::GetSDKLevel() <= lastSlowSdkLevel;
  highQuality = !forceLowQuality && !isOldPhone;
}

void Game::OnLevelLoaded() {
  Stats& stats = *Managers::Inst()->stats;
  stats.SetStat(Stat::Land, currentLand);
  // Lands are counted from zero, so land 2 offers 3 as the number visited. It is written before
  // the test below, which reads it back.
  stats.SetMax(Stat::LandsVisited, currentLand + 1);
  // The first land alone does not qualify, and neither does day 10 itself, as the comparison is
  // strict.
  if (stats.GetStat(Stat::LandsVisited) > 1.f && stats.GetStat(Stat::Day) < quickTravelDays) {
    stats.SetStat(Stat::TravelInLessThanTenDays, 1);
  }
  // The marker is optional, and without it playerStartX is emptied so that no place from an
  // earlier island remains.
  const Ref<SceneObject> start = Scenes::FindWithTag(Tags::TriggerGameStart);
  playerStartX = start ? std::optional(start->x()) : std::nullopt;
}

void Game::SetCurrentLand(int land) {
  currentLand = land;
  // A challenge takes precedence over the expo run, and that over the ordinary choice by land.
  if (GlobalSaveData::loaded()->currentChallenge() >= 1) {
    const auto& configs = ChallengeData::Current()->levelConfigs;
    // The configs repeat when there are more lands than configs: with 3 of them, land 4 uses index
    // 1. The test for an empty list avoids a division by zero.
    currentLevelConfig = configs.at(configs.empty() ? 0 : land % configs.size());
  } else if (Managers::Inst()->director->doExpoRun) {
    currentLevelConfig = BiomeHolder::Inst()->overrideLevelConfig;
  } else {
    currentLevelConfig = BiomeHolder::Inst()->GetConfigFromIndex(land);
  }
}

// Before CreateRun there is no run, which reads as Loading.
Game::State Game::state() const { return run ? run->latestGoto<State>() : State::Loading; }

// Needs an existing run, unlike state().
Game::Result Game::result() const { return run->peekReturnValue(); }

bool Game::InPlayableState() const {
  return state() == State::Intro || state() == State::Playing || state() == State::NetworkClientPlaying;
}

bool Game::playingOrInMenuWithClient() const {
  return state() == State::Playing || (state() == State::Menu && NetworkBigBoss::IsClientPresent());
}

bool Game::InSaveSkipJoinState() const {
  // An unfinished starting tutorial makes a joining player wait in whatever state the run is.
  return state() == State::Loss || state() == State::SailingAway || state() == State::Intro ||
         !Managers::Inst()->tutorial->isStartingTutorialComplete();
}

bool Game::CanSave() {
  // Without managers there is no cave or boat to ask, so the static switch alone decides.
  if (!SavingEnabled || !Managers::InstExists()) return SavingEnabled;
  const Ref<Boat> boat = Managers::Inst()->dominion->boat;
  return !Managers::Inst()->caveHelper->ShouldBlockSaving() && !(boat && boat->ShouldBlockSaving);
}

void Game::SetCaveDeath(bool caveDeath) {
  // Kept twice: RetrieveData saves the member, while the reign's record goes with the campaign.
  // Setting both here keeps them equal, but it needs a current campaign.
  _caveDeath = caveDeath;
  CampaignSaveData::current()->currentReign.crownLostInExplosion = caveDeath;
}

void Game::Raise(RunFlag flag) { run->SetArg2(flag); }

void Game::HideMenuAndRaise(RunFlag flag) {
  HideMenu();
  Raise(flag);
}

// Once the island's run is over, as while the island is unloaded after it, a loss is of no island: a thief switched off
// with the crown must not count it, nor touch a campaign that may be gone (that of an ended challenge).
void Game::Lose(bool inCave) {
  if (blockStateProgression || !run || !run->running()) return;
  Managers::Inst()->stats->Increment(Stat::TimesLost);
  // Stored before the flag goes up, because the routine may go straight on to the ending.
  SetCaveDeath(inCave);
  HideMenuAndRaise(RunFlag::Lost);
}

void Game::TimeUp() { HideMenuAndRaise(RunFlag::TimeUp); }

void Game::SailAway() {
  if (blockStateProgression) return;
  // Listeners hear of the departure before the run gets its flag.
  OnSailAway();
  HideMenuAndRaise(RunFlag::SailAway);
}

void Game::DefeatGreed(bool hasDied) {
  SetCaveDeath(hasDied);
  HideMenuAndRaise(RunFlag::GreedDefeat);
}

void Game::OnChallengeEnd() { HideMenuAndRaise(RunFlag::ChallengeEnd); }

void Game::QuickDecay(int days) {
  HideMenu();
  // The days have to be in place before the flag that may resume the routine. Raising Lost
  // directly, not through Lose, leaves the count of losses and the cave death as they were.
  run->SetArg3({.quickDecayDays = days});
  Raise(RunFlag::Lost);
}

void Game::Reload() {
  run->SetArg2(RunFlag::Reload, {}, true);
  HideMenu();
}

void Game::ForceLoadSlot(int slot) {
  // The position in the array is the slot number, so the order matters. Any slot other than 0, 1
  // or 2 is ignored and the menu stays as it is.
  static constexpr std::array flags = {RunFlag::LoadCampaign0, RunFlag::LoadCampaign1, RunFlag::LoadCampaign2};
  if (slot < 0 || slot >= std::ssize(flags)) return;
  run->SetArg2(flags[slot], {}, true);
  HideMenu();
}

void Game::JoinRemoteGame() { HideMenuAndRaise(RunFlag::JoinRemoteGame); }

void Game::ForceDisconnect() {
  Log::Error("Force disconnect: {0}", ToBits(state()));
  HideMenu();
  // Addressed to the ProgramDirector and not to the run, so it does not depend on a run being
  // there.
  ProgramDirector::Signal(ProgramDirector::RunSignal::ForceDisconnect);
}

void Game::ActiveUserChanged() { HideMenuAndRaise(RunFlag::UserChanged); }

void Game::TriggerCoopPrompt(bool) {
  if (Managers::COOP_ENABLED || !Menu::Inst()->coopAllowed || blockStateProgression) return;
  HideMenuAndRaise(RunFlag::CoopPrompt);
}

void Game::TriggerCoopEndPrompt() {
  if (Managers::COOP_ENABLED) HideMenuAndRaise(RunFlag::CoopEndPrompt);
}

void Game::P2StateChanged(bool joined) {
  // Outside a multiplayer challenge the run goes on when player two leaves, and only the listeners
  // are told.
  if (!joined && ChallengeData::InMpChallenge()) HideMenuAndRaise(RunFlag::P2LeftMpChallenge);
  OnP2JoinLeave(joined);
}

void Game::StartRemoteGame() {
  // Ends the standstill that SetClientConnecting brings about.
  Time::setTimeScale(1.f);
  for (const Ref<Forest>& forest : Scenes::FindComponents<Forest>()) forest->ForceUpdateNow();
  // From here on only the side with authority acts: it places player two and tells the peer where.
  if (!HasAuth()) return;

  const Dominion& dominion = *Managers::Inst()->dominion;
  const float hostX = dominion.playerOne->x();
  // One unit from the host toward the campfire: with the host at 10 and the fire at 4, player two
  // appears at 9.
  dominion.playerTwo->setX(hostX + Mathf::Sign(dominion.campfirePosition - hostX));
  StaticCalls::SpawnP2.Send(dominion.playerTwo->x());
}

void Game::HideMenu() { Menu::Inst()->Hide(); }

void Game::SetMenuInteractable(bool interactable) { Menu::Inst()->setInteractable(interactable); }

void Game::TriggerSave() { run->SetArg0(RunSignal::SaveNow); }

void Game::StartTime() {
  Managers::Inst()->director->playing = true;
  // RecvStartTime ends up here too, and this test keeps a peer without authority from sending the
  // message on.
  if (HasAuth()) SendStartTime();
}

void Game::AbortIntroAndTutorial() {
  const Managers& managers = *Managers::Inst();
  managers.tutorial->CompleteTutorial();
  _introSequence->AbortIntro();
  // Needs an island where OnLevelLoaded found the start marker, since value() throws on an empty
  // optional.
  managers.dominion->playerOne->setX(playerStartX.value());
  managers.dominion->playerTwo->setX(playerStartX.value());
  if (!NetworkBigBoss::IsOnline()) _mainCamera->SetTarget(managers.dominion->playerOne->object(), true);
  CameraMarshaller::Inst()->StartSplitCameras(true);
  // Set directly, so unlike StartTime it sends nothing to the peer.
  managers.director->playing = true;
}

void Game::FadeIslandOut() {
  interfaceOverlay->Hide(0.5f);
  Managers::Inst()->touchControls->SetTouchHintsVisible(false);
  // Only starts the fade. A caller that needs the screen covered has to wait CurtainSeconds
  // itself.
  CurtainHandler::Inst()->FadeIn(ProgramDirector::CurtainSeconds);
  Managers::Inst()->audioManager->FadeCurrentTrack();
}

void Game::PreExitCampaign() {
  // Joining is closed first, so that nobody enters an island that is being left.
  NetworkBigBoss::EnterUnjoinableSegment();
  FadeIslandOut();
  // The time scale may still be zero from a client that was connecting.
  Time::setTimeScale(1.f);
  Managers::Inst()->audioManager->MuteGameSound();
  SendLandChangeToClient();
}

SavedRecord Game::RetrieveData() { return GameData{_caveDeath}; }

// Goes through the setter so that the loaded value reaches the current reign as well.
void Game::ApplyData(const SavedRecord& record) { SetCaveDeath(record.As<GameData>().diedInCave); }
