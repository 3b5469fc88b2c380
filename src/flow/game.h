#pragma once

#include "common/scene/build_info.h"
#include "common/scene/manager.h"
#include "flow/game_types.h"
#include "routine/handles.h"
#include "saves/persistent.h"
#include "ui/menu/menu_types.h"

class AudioEmitter;
class Controller;
class DividerInterface;
class IControllable;
class InputPlayer;
class InterfaceOverlay;
class IntroSequence;
class LevelConfig;
class MainCamera;

struct GameData {
  bool diedInCave = false;
};

/// One run on one island, from the intro to the lost crown or the ship's departure. The rest of the game steers it
/// through the operations here. Each may run the routine's next step at once, so call it last.
class Game : public Manager, public Persistent::IBehaviour {
  REFLECTED

 public:
  using State = GameState;
  using Result = GameResult;
  using RunSignal = GameRunSignal;
  using RunFlag = GameRunFlag;
  using RunSignalArgs = GameRunSignalArgs;
  using RunFlagArgs = GameRunFlagArgs;
  using WorldTapObject = ::WorldTapObject;

  /// The menus show the same version that the start of a run logs.
  static constexpr std::string_view version = BuildInfo::version;

  // Raised on the host.
  static inline Event<> OnGameStart;  ///< The island is ready, before the intro or play.
  static inline Event<> OnGameEnd;    ///< Any ending.
  static inline Event<> OnLose;
  Event<bool> OnP2JoinLeave;  ///< True when player two joined.
  Event<> OnSailAway;

  // Where the run stands
  State state() const;
  Result result() const;
  bool InPlayableState() const;
  /// The menu does not stop an online game.
  bool playingOrInMenuWithClient() const;
  /// Whether a player who wants to join should wait.
  bool InSaveSkipJoinState() const;
  static bool CanSave();
  /// The crown was lost in the cave's explosion.
  bool CaveDeath() const { return _caveDeath; }
  void SetCaveDeath(bool caveDeath);

  // Endings
  void Lose(bool inCave = false);
  void TimeUp();
  void SailAway();
  void DefeatGreed(bool hasDied);
  void OnChallengeEnd();
  /// Ends the reign at once, as if the island had been left alone for `days`.
  void QuickDecay(int days);

  // Leaving the island for something else
  void Reload();
  void ForceLoadSlot(int slot);
  void JoinRemoteGame();
  void ForceDisconnect();
  void ActiveUserChanged();

  // The second player
  void TriggerCoopPrompt(bool tabletCoop = false);
  void TriggerCoopEndPrompt();
  void P2StateChanged(bool joined);
  void StartRemoteGame();
  /// The world stands still while a client catches up.
  void SetClientConnecting() { Time::setTimeScale(0.f); }
  void SetClientConnectingFinished() { Time::setTimeScale(1.f); }

  // The menu and saving
  void TryShowMenu(int playerId = 0, bool interactable = true);
  static void ShowMenuIfInGame();
  void HideMenu();
  void SetMenuInteractable(bool interactable);
  void TriggerSave();

  // The island
  void SetCurrentLand(int land);
  void OverrideCurrentConfig(Ref<LevelConfig> config) { currentLevelConfig = config; }
  /// Starts the clock, which the intro has stopped.
  void StartTime();
  void AbortIntro() { _abortIntro = true; }

  // Input
  void SendInputTo(Ref<IControllable> controllable);
  void SendSecondaryInputTo(Ref<IControllable> controllable);
  /// Gives the input back to the monarchs that are played on this device.
  void ResetInput();
  Ref<IControllable> currentControllable() const { return _currentControllable; }
  Ref<IControllable> secondaryControllable() const { return _secondaryControllable; }
  /// A touch began at a screen position. Picks up a coin there, and tells what was touched.
  WorldTapObject TapStarted(Vector2 position, float radius, int playerId);
  void ShortTap(Vector2 position, int playerId);
  /// The share of the screen's height by which a tap moves when two players share a tablet.
  static float GetOffset(int zoom, bool horizontal, bool topPlayer);

  // Calls to the peer
  void SendLandChangeToClient();
  void SendMapSync();
  /// Asks the host to go on from an ending that waits for a press.
  void SendClientEndPrompt();

  void Init() override;
  void OnLevelLoaded() override;
  void OnCreate() override;
  void OnUpdate() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;

  ISkeinReturn<RunSignal, RunSignalArgs, RunFlag, RunFlagArgs, Result> run;
  /// Takes the land (else the current one), whether to hide the restart options, and whether to include the global
  /// record and the island. Answers ContinueAnyway unless the save failed and the player chose to restart.
  ISkeinReturn<std::optional<int>, bool, bool, bool, SaveFailureResponse> saveGameWithFailurePrompt;
  /// Takes whether the curtain lifts afterwards.
  ISkein<CinematicSequenceID, bool> showCinematic;

  static inline int numberOfPlaythroughsInSession = 0;
  static inline bool SavingEnabled = true;

  int currentLand = 0;
  Ref<LevelConfig> currentLevelConfig;
  /// Where the monarch starts the clock on a first island. An island without that place has no intro.
  std::optional<float> playerStartX;
  /// Held by sign-in and joining screens: the reign cannot end under them.
  bool blockStateProgression = false;
  bool highQuality = true;
  Ref<InterfaceOverlay> interfaceOverlay;
  Ref<DividerInterface> dividerInterface;

  bool forceLowQuality = false;
  Ref<AudioEmitter> gameOverSound;
  Ref<AudioEmitter> victoryMusic;
  Ref<AudioEmitter> creditsMusic;

 private:
  struct Run_;

  void ChooseQuality();
  void CreateRun();
  void CreateSideRoutines();
  void Raise(RunFlag flag);
  void HideMenuAndRaise(RunFlag flag);
  void AbortIntroAndTutorial();
  /// Lets the island's sights and sounds go out behind the curtain.
  void FadeIslandOut();
  void PreExitCampaign();

  // Input: game_input.cpp
  void ReleasePlayers();
  /// To the host's monarch, and to the second one if it is played here.
  void ReturnInputToMonarchs();
  void CheckForPause(InputPlayer& input, int playerId);
  void RedistributeControllers(Controller& leaving);

  // Side routines: game_side_routines.cpp
  Routine::Steps SaveGameWithFailurePrompt_(std::optional<int> land, bool hideRestartOptions, bool includeGlobal,
                                            bool includeIsland, Routine::Return<SaveFailureResponse>& result);
  Routine::Steps WriteSaves(int land, bool includeGlobal, bool includeIsland, bool& failed);
  Routine::Steps AskCoopPrompt_(Routine::Return<CoopPromptResponse>& result);
  Routine::Steps AskCoopEndPrompt_(Routine::Return<CoopEndPromptResponse>& result);
  static Routine::Steps ShowCinematicRoutine(CinematicSequenceID cinematicSequence, bool hideCurtainPostCinematic);

  // Calls between the peers: game_network.cpp
  void RegisterStaticCalls();
  void SendLoseToClient();
  void SendTimeUpToClient();
  void SendSailAwayToClient();
  void SendGreedDefeatToClient();
  void SendStartTime();
  void Recv_ClientsideLandChange() { HideMenuAndRaise(RunFlag::HostChangedLand); }
  void Recv_ClientsideLose() { HideMenuAndRaise(RunFlag::Lost); }
  void Recv_ClientsideTimeUp() { HideMenuAndRaise(RunFlag::TimeUp); }
  void Recv_ClientsideSailAway() { Raise(RunFlag::SailAway); }
  void Recv_ClientsideGreedDefeat();
  void Recv_MapSync(int land, int furthestLand, std::vector<bool> securedIslands);
  void Recv_ClientCatchupComplete() { SendMapSync(); }
  void RecvClientEndPrompt();
  void RecvStartTime() { StartTime(); }

  ISkeinReturn<CoopPromptResponse> askCoopPrompt;
  ISkeinReturn<CoopEndPromptResponse> askEndCoopPrompt;

  Ref<IntroSequence> _introSequence;
  Ref<MainCamera> _mainCamera;
  Ref<MainCamera> _secondCamera;
  Ref<IControllable> _currentControllable;
  Ref<IControllable> _secondaryControllable;
  bool _abortIntro = false;
  bool _caveDeath = false;
  /// A client that finds itself with world authority has lost its host.
  bool listenForBoot = false;
};
