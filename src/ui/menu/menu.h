#pragma once

#include "common/scene/singleton_component.h"
#include "routine/events/skein_value.h"
#include "routine/handles.h"
#include "ui/menu/menu_types.h"
#include "ui/menu/stats_panel.h"

class Animator;
class AudioEmitter;
class BlazonEditor;
class Button;
class CanvasGroup;
class CanvasScaler;
class ChallengeMenu;
class CoatOfArms;
class EventSystem;
class IUserProfilePlatform;
class Image;
class InputField;
class InputPlayer;
class LocalizedText;
class MapTimelineMenu;
class Material;
class PlayfabLoadingOverlay;
class ProximityListHandler;
class Selectable;
class ShieldStatus;
class Text;
class Toggle;
class TouchPlayerHandler;
enum class ControllerType;
class Controller;
class RectTransform;
enum class NetworkingSearchMode;

/// The pause menu, and the host of every prompt and dialog. See docs/menus.md.
///
/// Each panel is a routine. It raises `targetDepth` by one as it opens, and closes itself when the depth falls below
/// that. Its buttons only write a press into the routine, and its answer is the routine's result. The routines run on
/// while the menu's object is inactive.
class Menu : public SingletonComponent<Menu> {
  REFLECTED

 public:
  using MainResult = ::MainResult;
  using SaveFailureResponse = ::SaveFailureResponse;
  using LoadInvalidVersionResponse = ::LoadInvalidVersionResponse;
  using CoopPromptResponse = ::CoopPromptResponse;
  using CoopEndPromptResponse = ::CoopEndPromptResponse;
  using GenericDialogueType = ::GenericDialogueType;
  using GenericDialogueReturn = ::GenericDialogueReturn;

  enum class MainButtonPress {
    Continue,
    NewGame,
    Campaign,
    Challenge,
    CurrentChallenge,
    Options,
    Credits,
    Networking,
    SaveAndQuit,
    Save,
    Map,
    SwitchUser,
    BlazonEditor,
    Login = 14,
    Logout,
  };
  enum class OptionsButtonPress {
    NextLanguage,
    PreviousLanguage,
    ToggleFullscreen,
    ZoomUp,
    ZoomDown,
    SplitToggled,
    SoundUp,
    SoundDown,
    MusicUp,
    MusicDown,
    BlazonInput,
    SetBlazon,
  };
  enum class NetworkingButtonPress {
    ToggleSplitScreen,
    ToggleNetworkingAllowed,
    OpenFriends,
    ToggleLocalCommunication,
    SearchForProximityGame,
    DirectConnect,
    Disconnect,
  };
  enum class BlazonEditorPress {
    NextEmblem,
    PreviousEmblem,
    NextBackground,
    PreviousBackground,
    RandomisePrimaryColour,
    RandomiseSecondaryColour,
    RandomiseEmblemColour,
    RandomiseAll,
  };
  enum class OptionsResult { None, RestartIsland, RestartCampaign };
  enum class NetworkingPanelResult { None, Join, Disconnect };
  enum class CampaignsPanelResult { None, RestartCampaign, LoadCampaign0, LoadCampaign1, LoadCampaign2 };

  /// The states of the menu's animator: with its main panel, without it ("Empty"), and hidden.
  static const int APIn, APOut, APOutEmpty, APInEmpty;
  static constexpr std::string_view SaveFailurePanelName = "Save Failure Prompt";

  /// The main panel opens and closes.
  static inline Event<> OnMenuOpen;
  static inline Event<> OnMenuHide;
  /// A prompt or the statistics come up.
  static inline Event<> OnMenuNavigate;

  // The panels that others open: call one, wait, and read its result.
  /// Takes the pausing player's id and whether the menu takes input.
  ISkeinReturn<int, bool, MainButtonPress, MainResult> showMainPanel;
  /// Takes whether to hide the restart options.
  ISkeinReturn<bool, SaveFailureResponse, SaveFailureResponse> showSaveFailurePrompt;
  ISkeinReturn<LoadInvalidVersionResponse, LoadInvalidVersionResponse> showLoadInvalidVersionPrompt;
  ISkeinReturn<CoopPromptResponse, CoopPromptResponse> showCoopPrompt;
  ISkeinReturn<CoopEndPromptResponse, CoopEndPromptResponse> showCoopEndPrompt;
  /// Takes the message itself, not its key.
  ISkeinReturn<std::string, GenericDialogueType, GenericDialogueReturn, GenericDialogueReturn> showGenericDialog;
  ISkeinReturn<bool> showNewGameConfirmPanel;
  ISkeinReturn<bool> showClientEjectConfirmPanel;
  ISkeinReturn<bool> showClientLeaveConfirmPanel;
  ISkeinReturn<ChallengePanelResult> showChallengesPanel;
  ISkeinReturn<ChallengeRankupPanelResult> showChallengeRankUpPanel;
  ISkeinReturn<TwoPlayersRequiredPromptReturn> showTwoPlayersRequiredPrompt;
  /// Answers the land in focus.
  ISkeinReturn<MapTimelineOptions, std::optional<int>> showMapAndTimeline;
  /// Takes two sets, and whether the credits follow.
  ISkein<StatsPanel::StatSet, StatsPanel::StatSet, bool> showStatsAndCredits;
  ISkein<BlazonEditorPress> showBlazonEditor;
  /// Fades one panel in or out; each fade that runs beside others (a Hide closes several panels) is a routine of its
  /// own, made by Fade.
  ISkein<Ref<CanvasGroup>, bool, bool> fadePanel;
  const ISkeinReturn<ChallengePanelResult>& ShowChallengePanel() const { return showChallengesPanel; }
  const ISkeinReturn<ChallengeRankupPanelResult>& showChannelEndPanel() const { return showChallengeRankUpPanel; }

  // The panel stack
  /// How many panels are open.
  SkeinValue<int> targetDepth{0, "targetDepth", nullptr, 8};
  void Hide() { targetDepth.setValue(0); }
  void HideOne();
  static bool IsMenuShown();
  bool atTopLevel() const { return MapState() == MapTimelineState::Closed; }
  MapTimelineState MapState() const;
  bool IsNetworkingPanelOpen() const;
  /// Blocks nest: each false needs its own true.
  bool CanOpen() const { return _canOpen == 0; }
  void SetCanOpen(bool canOpen) { _canOpen += canOpen ? 1 : -1; }
  /// Whether Cancel may close the top panel.
  bool menuBackoutAllowed = true;

  void ShowRankUpPanel();
  void ShowConfirmQuitPopup();
  /// Answers the wait for the fade. `call` makes that a part of the running routine.
  Wait ShowSavePromptPanel(bool show, bool call);
  /// Saves everything behind the "saving" notice, with the menu locked, ahead of leaving for another game.
  Routine::Steps SaveBeforeLeaving();
  void SetLoadingPanel(bool state, bool enableLoadingBar = false, bool resetLoadingBarProgress = true);
  void UpdateLoadingPanelProgressBar(int currentValue, int maxValue);
  void ShowUserPanel(const IUserProfilePlatform& profile, const std::string& trimmedUsername);
  void SetRemoteUserPanel(const std::string& localUsername, const std::string& remoteUsername);
  void SetRemoteUserPanelState(bool active);
  /// Sets the object's own switch and answers what it was.
  static bool PushActive(Ref<SceneObject> target, bool newActive);

  // Input
  bool interactable() const { return _interactable; }
  void setInteractable(bool interactable);
  Ref<SceneObject> CurrentSelectedSceneObject() const;
  void SetCurrentSelectedSceneObject(Ref<SceneObject> target);
  /// When nothing is selected and the first player is not using the mouse.
  void SelectUnlessPointing(Ref<SceneObject> control);
  InputPlayer& GetActiveMenuPlayer() const { return *_controllingPlayer; }
  void SetActivePlayer(int playerId);
  /// On the map that both monarchs choose their next island on, either player counts.
  bool GetActiveButtonDown(int action, bool negative) const;
  static bool EitherControllerMoved();
  static ControllerType GetDefaultControllerType();
  static void SetMenuInput(bool enabled);
  // From the MenuButtonEventHandler of each control.
  void OnSelect(Ref<SceneObject> control);
  void OnPointerEnter(Ref<SceneObject> control);
  void OnPointerExit() { _lastSelected = nullptr; }
  void OnCancel();
  void ShortcutNavigations() {}
  void OnMove() {}

  // Settings that others read
  bool coopAllowed = true;
  bool coopAllowedForAllMobiles = false;
  /// The two players' halves of the screen trade places.
  bool coopSwapPlayers = false;
  bool cloudSavesEnabled = false;
  void SetCloudSavesEnabled(bool enabled);

  // What a platform or build offers
  void SetupMultiplayerUI(bool enabled, NetworkingSearchMode mode, bool coopEnabled,
                          bool allowSplitScreenCoopToggleForAllMobiles, bool allowCoopSwapPlayers);
  void setShowExitButton(bool show);
  bool hasExitButton() const { return bool(saveAndQuitButton); }
  void setShowSaveButton(bool show);
  void setShowFullScreenOption(bool show);
  void setShowCampaignOption(bool show);
  void setShowBlazonOption(bool show);
  void setShowLoadTestButtons(bool show);
  /// The campaigns button in place of New Game.
  void setShowSaveSlots(bool show);
  void setShowNewGame(bool show);
  void setShowPrivacyPolicyButton(bool show);

  /// Turns local split-screen co-op on or off.
  void HandleCoopToggle(bool newCoopState);
  /// Refreshes which controls can be used.
  void UpdateMenuStatus();
  void UpdateShieldNavigation();
  void ChangeNetworkButtons(bool allowToPress);
  void SetBlazonEditorPress(BlazonEditorPress press);
  void StartMenuMusic();
  void StopMenuMusic();
  void PlayPressSound();

  // Parts that other screens use
  Ref<AudioEmitter> mapRollOut;
  Ref<AudioEmitter> mapRollIn;
  Ref<AudioEmitter> timelineRollOut;
  Ref<AudioEmitter> timelineRollIn;
  Ref<Button> continueButton;
  Ref<CanvasGroup> cloudSavePanel;
  Ref<CanvasGroup> challengePanel;
  Ref<MapTimelineMenu> mapTimelineMenu;
  Ref<PlayfabLoadingOverlay> loadingPanel;
  Ref<TouchPlayerHandler> singlePlayerTouchHandler;
  Ref<TouchPlayerHandler> coopTopTouchHandler;
  Ref<TouchPlayerHandler> coopBottomTouchHandler;
  Ref<ChallengeMenu> challengeMenu() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// Objects whose switches a panel has changed, with what they were.
  class PushedObjects {
   public:
    void Push(Ref<SceneObject> target, bool newActive) { _before.emplace_back(target, PushActive(target, newActive)); }
    void Restore();

   private:
    std::vector<std::pair<Ref<SceneObject>, bool>> _before;
  };

  // The hub: menu.cpp
  void CreateRoutines();
  void SelectScale();
  void RecoverSelection();
  /// The first of `canvasGroups` that shows with its button; -1 for none.
  int ShownPanelIndex() const;
  void Select(Ref<Component> control);
  void SelectQuietly(Ref<Component> control);
  void Unlock();
  void BackOut();
  void SetOpenAnimationCompleted() { _didOpenAnimationComplete = true; }
  Routine::Steps UpdateEffect();
  Routine::Steps FadePanel(Ref<CanvasGroup> panel, bool fadeIn, bool hideRestartOptions);
  /// The wait for a panel's fade.
  Wait Fade(Ref<CanvasGroup> panel, bool fadeIn, bool hideRestartOptions = false);
  /// Hides what belongs to the main panel from behind a screen that stands alone.
  PushedObjects HideMainPanelParts(bool withButtons);

  // The main panel: menu_main_panel.cpp
  Routine::Steps ShowMainPanel_(int playerId, bool interactable, MainButtonPress& buttonPress,
                                Routine::Return<MainResult>& result);
  void OpenMainPanel(int playerId, bool interactable);
  void CloseMainPanel(float previousTimeScale);
  Routine::Steps ActOnMainPress(MainButtonPress press, MainResult& result);
  Routine::Steps SaveFromMainPanel(bool thenQuit, MainResult& result);
  Routine::Steps ShowMapFromMainPanel();
  void CloseWith(MainResult choice, MainResult& result);
  void PressMain(MainButtonPress press);
  void RebuildHeraldry();
  void ListBlazonEditorPanel();
  void RefreshMainPanel();
  /// Which of the main buttons can be used, and the difficulty caption.
  void RefreshMainButtons();
  void UpdateShieldButton();
  void PaintMenuShield(CoatOfArms& coat, int biomeIndex);
  Color GetDayColor(Color current) const;
  void OnButtonContinue();
  void OnButtonManagePlayfabAccount();
  void OnButtonSwitchPlayer();
  void OnButtonGooglePlay();
  void OnButtonSplitScreenCoopTablet();
  void OnButtonAchievements();
  void OnButtonLeaderboards();

  // Options and the blazon editor: menu_options.cpp
  Routine::Steps ShowOptionsPanel_(OptionsButtonPress& buttonPress, std::string& textInput, bool& toggleInput,
                                   Routine::Return<OptionsResult>& result);
  /// False for a press that names no option.
  bool ApplyOption(OptionsButtonPress press, const std::string& textInput, bool toggleInput);
  void UpdateOptionTexts();
  void RefreshZoom();
  void PressOption(OptionsButtonPress press);
  void OnToggleFullScreen(bool enabled);
  void OnInputBlazonChanged();
  void OnButtonPrivacyPolicy();
  Routine::Steps ShowBlazonEditor_(BlazonEditorPress& press);

  // Co-op: menu_networking.cpp
  Routine::Steps ShowNetworkingPanel_(NetworkingButtonPress& buttonPress, bool& toggleInput, std::string& ipInput,
                                      Routine::Return<NetworkingPanelResult>& result);
  void UpdateNetworkingStatus();
  void ToggleSplitScreen(bool on);
  void RouteSecondPlayer(bool on);
  Routine::Steps StartHosting();
  Routine::Steps StopHosting();
  Routine::Steps StartLocalCommunication();
  Routine::Steps StopLocalCommunication();
  Routine::Steps DirectConnect(std::string address, int depth, NetworkingPanelResult& result);
  /// Locks the networking panel behind the loading panel while an operation runs.
  void SetNetworkBusy(bool busy);
  void PressNetworking(NetworkingButtonPress press, bool toggleInput = false);
  void OnToggleSplitscreen(bool value) { PressNetworking(NetworkingButtonPress::ToggleSplitScreen, value); }
  void OnToggleNetworkingAllowed(bool value) { PressNetworking(NetworkingButtonPress::ToggleNetworkingAllowed, value); }
  void OnToggleLocalCommunication(bool state) {
    PressNetworking(NetworkingButtonPress::ToggleLocalCommunication, state);
  }
  void OnInputIPField(const std::string& ip);
  void OnButtonDirectConnect();

  // Prompts and dialogs: menu_prompts.cpp
  Routine::Steps Confirm(Ref<CanvasGroup> panel, Routine::Return<bool>& result);
  Routine::Steps ShowNewGameConfirmPanel_(Routine::Return<bool>& result);
  Routine::Steps ShowClientEjectConfirmPanel_(Routine::Return<bool>& result);
  Routine::Steps ShowClientLeaveConfirmPanel_(Routine::Return<bool>& result);
  /// Shows a prompt until argument `pressArgument` is written or the prompt is backed out of.
  Routine::Steps AwaitAnswer(Ref<CanvasGroup> panel, int pressArgument, bool hideRestartOptions, bool& answered);
  PushedObjects BeginCoopPrompt();
  /// Only a prompt that a second controller brought up speaks of controllers; the menu's own button asks plainly.
  static void WordCoopQuestion(Ref<CanvasGroup> panel, const char* byController, const char* byMenu);
  Routine::Steps ShowSaveFailurePrompt_(bool hideRestartOptions, SaveFailureResponse& buttonPress,
                                        Routine::Return<SaveFailureResponse>& result);
  Routine::Steps ShowCoopPrompt_(CoopPromptResponse& buttonPress, Routine::Return<CoopPromptResponse>& result);
  Routine::Steps ShowCoopEndPrompt_(CoopEndPromptResponse& buttonPress, Routine::Return<CoopEndPromptResponse>& result);
  Routine::Steps ShowGenericDialog_(std::string message, GenericDialogueType type, GenericDialogueReturn& buttonPress,
                                    Routine::Return<GenericDialogueReturn>& result);
  Routine::Steps ShowLoadInvalidVersionPrompt_(LoadInvalidVersionResponse& buttonPress,
                                               Routine::Return<LoadInvalidVersionResponse>& result);
  Routine::Steps ShowQuitPopup_();

  // The frames around screens that have a class of their own: menu_screens.cpp
  Routine::Steps ShowCampaignsPanel_(Routine::Return<CampaignsPanelResult>& result);
  void ShowEmptyFrame();
  Routine::Steps ShowChallengesPanel_(Routine::Return<ChallengePanelResult>& result);
  Routine::Steps ShowChallengesQuickPanel_(Routine::Return<ChallengePanelResult>& result);
  Routine::Steps ShowChallengeRankUpPanel_(Routine::Return<ChallengeRankupPanelResult>& result);
  Routine::Steps ShowTwoPlayersRequiredPrompt_(Routine::Return<TwoPlayersRequiredPromptReturn>& result);
  Routine::Steps ShowMapAndTimeline_(MapTimelineOptions openOptions, Routine::Return<std::optional<int>>& result);
  Routine::Steps ShowStatsAndCredits_(StatsPanel::StatSet stats0, StatsPanel::StatSet stats1, bool rollCredits);

  // The canvas
  Vector2 bigScreenResolution{480.f, 270.f};
  Vector2 smallScreenResolution{426.f, 240.f};
  /// In inches.
  float bigScreenMinHeight = 12.f;
  /// Darkens the world behind the menu, as strongly as the menu's animations say.
  Ref<Material> fullscreenMaterial;
  float fullscreenEffectStrength = 0.f;

  Ref<AudioEmitter> selectSound;
  Ref<AudioEmitter> buttonPressSound;
  Ref<AudioEmitter> openSound;
  Ref<AudioEmitter> closeSound;
  Ref<AudioEmitter> menuMusic;

  // The main panel
  Ref<SceneObject> mainMenu;
  Ref<SceneObject> mainButtons;
  Ref<SceneObject> dominionText;
  Ref<SceneObject> loadTestButtons;
  Ref<Text> revisionNumber;
  Ref<Button> saveAndQuitButton;
  Ref<Button> saveButton;
  Ref<Button> multiplayerButton;
  Ref<Button> mapButton;
  Ref<Button> newGamebutton;
  Ref<Button> campaignButton;
  Ref<Button> coopStopButton;
  Ref<Button> challengeButton;
  Ref<Button> challengeQuickButton;
  Ref<Button> splitScreenCoopTablet;
  Ref<SceneObject> difficultyContainer;
  Ref<LocalizedText> difficultyLocText;
  Ref<Text> dayCounter;
  Ref<Text> islandDayCounter;
  Ref<Image> dayCounterCrown;
  Color textColorNormalDay = Color::white;
  Color textColorBossDay = Color::white;
  Color textColorRecoveryDay = Color::white;
  Color islandDayCounterNormalDay = Color::white;

  // The shield and its editor are made from the biome's templates each time the menu comes up.
  Ref<SceneObject> ShieldPlaceholder;
  Ref<SceneObject> ShieldPrefab;
  Ref<BlazonEditor> blazonEditorPrefab;
  Ref<ShieldStatus> menuShield;
  /// The main panel's shield's pattern material, copied once.
  Ref<Material> _patternMaterial;
  Ref<BlazonEditor> blazonEditor;
  Ref<ShieldStatus> blazonEditorShield;
  Ref<CanvasGroup> blazonEditorPanel;
  Ref<Button> blazonBackButton;

  // The platform's user
  Ref<CanvasGroup> userPanel;
  Ref<LocalizedText> usernameText;
  Ref<Button> switchPlayerButton;
  Ref<Button> leaderboardsButton;
  Ref<Button> achievementsButton;
  Ref<Button> googlePlayButton;
  Ref<CanvasGroup> remoteUserPanel;
  Ref<Text> localUserText;
  Ref<Text> remoteUserText;

  // Options
  Ref<CanvasGroup> optionsPanel;
  Ref<Text> soundVolume;
  Ref<Text> musicVolume;
  Ref<Text> zoom;
  Ref<Text> split;
  Ref<Button> zoomButtonLeft;
  Ref<Button> zoomButtonRight;
  Ref<Toggle> fullScreenToggle;
  bool shouldShowBlazonOption = false;
  Ref<SceneObject> blazonOption;
  Ref<InputField> blazonInput;
  Ref<Button> privacyPolicyButton;

  // Networking
  Ref<CanvasGroup> networkingPanel;
  Ref<Button> networkingBackButton;
  Ref<Toggle> CoopToggle;
  Ref<SceneObject> rootNetConnectUI_Root;
  Ref<SceneObject> rootNetConnectUI_Disconnect;
  Ref<SceneObject> rootNetConnectUI_Invite;
  Ref<SceneObject> rootNetConnectUI_Proximity;
  Ref<SceneObject> rootNetConnectUI_Direct;
  Ref<Toggle> rootNetConnectUI_JoinAllowed;
  Ref<Toggle> rootNetConnectUI_LocalEnabled;
  Ref<Button> rootNetConnectUI_SearchProximity;
  Ref<Button> rootNetConnectUI_OpenFriends;
  Ref<Button> rootNetConnectUI_DirectConnect;
  Ref<InputField> rootNetConnectUI_ConnectIP;
  Ref<ProximityListHandler> proximityListHandler;
  std::vector<Ref<Selectable>> selectableNetworkButtons;

  // The other panels
  Ref<CanvasGroup> confirmNewGamePanel;
  Ref<CanvasGroup> confirmEjectClientPanel;
  Ref<CanvasGroup> confirmLeaveGamePanel;
  Ref<CanvasGroup> confirmQuitPanel;
  Ref<Button> quitPopupBackButton;
  Ref<CanvasGroup> saveDataPanel;
  Ref<CanvasGroup> savePromptPanel;
  Ref<CanvasGroup> saveFailurePanel;
  Ref<CanvasGroup> loadInvalidVersionPanel;
  Ref<CanvasGroup> coopPromptPanel;
  Ref<CanvasGroup> coopEndPromptPanel;
  Ref<CanvasGroup> genericDialogPanel;
  Ref<Text> genericDialogText;
  Ref<CanvasGroup> challengeRankUpPanel;
  Ref<CanvasGroup> twoPlayersRequiredPrompt;
  Ref<StatsPanel> statsPanel;
  /// Side by side: a panel, and the button to select when it shows with nothing selected.
  std::vector<Ref<CanvasGroup>> canvasGroups;
  std::vector<Ref<Button>> canvasGroupsButtons;
  // Declared by the template, and read by nothing.
  Ref<CanvasGroup> confirmNetworkLossPanel;
  Ref<CanvasGroup> mapAndTimelinePanel;
  Ref<Button> fakeBlazonButton;
  Ref<RectTransform> rootNetConnectUI_AllowJoin;
  Ref<Toggle> splitscreenToggle;

  ISkeinReturn<OptionsButtonPress, std::string, bool, OptionsResult> showOptionsPanel;
  ISkeinReturn<NetworkingButtonPress, bool, std::string, NetworkingPanelResult> showNetworkingPanel;
  ISkeinReturn<CampaignsPanelResult> showCampaignsPanel;
  ISkeinReturn<ChallengePanelResult> showChallengesQuickPanel;
  ISkein<> showQuitPopup;
  ISkein<> updateEffect;

  Ref<CanvasScaler> _canvasScaler;
  Ref<CanvasGroup> _canvasGroup;
  Ref<Animator> _animator;
  Ref<EventSystem> _eventSystem;
  Ref<AudioEmitter> _menuMusicEmitter;
  Ref<SceneObject> _lastSelected;
  InputPlayer* _controllingPlayer = nullptr;
  /// That player's last active controller, and its kind (the mouse without one).
  const Controller* _controller = nullptr;
  ControllerType _controllerType{};
  /// Read by the selection rules; nothing writes it.
  Ref<CanvasGroup> _openPanel;
  Vector2 _lastMousePos{0.f};
  /// The Escape that opens the menu must not also close it.
  int _enabledFrame = -1;
  int _canOpen = 0;
  bool _mouseMoved = false;
  bool _interactable = true;
  bool _didOpenAnimationComplete = false;
};
