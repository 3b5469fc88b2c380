/*
 * Runs the main menu panel as a routine that opens the panel, waits for presses, acts on each one
 * and ends with a MainResult for its caller. Some button handlers pass a MainButtonPress to that
 * waiting routine through PressMain; it then calls the matching sub-panel and translates the
 * answer, while other handlers go straight to the game or the platform. The shared targetDepth is
 * what keeps the loop alive, so lowering it from a sub-panel ends the main panel too. The
 * remaining methods bring buttons, labels, shield and navigation links in line with the current
 * game state. RebuildHeraldry must have made the shield and the editor before UpdateShieldButton
 * can paint them.
 */
#include "common/scene/managers.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/input/input.h"
#include "engine/os/device.h"
#include "engine/render/material.h"
#include "flow/game.h"
#include "flow/loading/loader.h"
#include "flow/progress_helper.h"
#include "net/network_big_boss.h"
#include "platform/cloud/login_screens.h"
#include "platform/cloud/playfab_manager.h"
#include "platform/engagement.h"
#include "platform/user_profile_platform.h"
#include "realm/director.h"
#include "saves/campaign_save_data.h"
#include "saves/global_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_manager.h"
#include "services/input/touch_controls.h"
#include "services/text/localized_text.h"
#include "ui/day_label.h"
#include "ui/heraldry/blazon_editor.h"
#include "ui/heraldry/shield_status.h"
#include "ui/map/map_timeline_menu.h"
#include "ui/menu/credits.h"
#include "ui/menu/menu.h"
#include "ui/menu/panel_stack.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"
#include "world/cave/cave_helper.h"
#include "world/challenge/challenge_data.h"

// The slot order is a contract: "buttonPress" is the third slot, so its index is 2, and both
// PressArgument and the SetArg2 call in PressMain rely on that position.
ROUTINE(Menu::ShowMainPanel_).Slots("playerId", "interactable", "buttonPress", "result");

namespace {

constexpr int PressArgument = 2;
constexpr float ClosingSeconds = 0.6f;

// The enumerator's number is the index into the array, so the entries must stay in the order of
// the enum, and a new enumerator needs a new entry or the index runs past the end. Entry 0 is
// None, which CloseWith takes as "nothing chosen". The overloads below work the same way.
MainResult ResultOf(Menu::CampaignsPanelResult choice) {
  return std::array{MainResult::None, MainResult::RestartCampaign, MainResult::LoadCampaign0, MainResult::LoadCampaign1,
                    MainResult::LoadCampaign2}[ToBits(choice)];
}

MainResult ResultOf(ChallengePanelResult choice) {
  return std::array{MainResult::None, MainResult::LoadChallenge, MainResult::StartNewChallenge}[ToBits(choice)];
}

MainResult ResultOf(Menu::OptionsResult choice) {
  return std::array{MainResult::None, MainResult::RestartIsland, MainResult::RestartCampaign}[ToBits(choice)];
}

MainResult ResultOf(Menu::NetworkingPanelResult choice) {
  return std::array{MainResult::None, MainResult::Join, MainResult::Disconnect}[ToBits(choice)];
}

}  // namespace

// The time scale is read before OpenMainPanel because that call may set it to 0, and
// CloseMainPanel needs the earlier value. The result starts as None and stays so unless an action
// overwrites it, so a plain Continue returns None.
Routine::Steps Menu::ShowMainPanel_(int playerId, bool interactable, MainButtonPress& buttonPress,
                                    Routine::Return<MainResult>& result) {
  const float previousTimeScale = Time::timeScale();
  OpenMainPanel(playerId, interactable);
  result = MainResult::None;
  // Whatever closes the menu from now on, even in the frame in which it waits for its first selection, counts.
  targetDepth.setValue(1);
  const PanelLevel panel(targetDepth, 1);
  if (!Managers::Inst()->touchControls->touchEnabled) {
    // The selection waits one update after the panel opens, then is cleared before the continue
    // button is chosen. The mouse state is reset at the same moment, so later movement is measured
    // from here. With touch enabled, nothing is preselected.
    co_yield Wait::ForUpdate;
    Select(nullptr);
    Select(continueButton);
    _mouseMoved = false;
    _lastMousePos = Input::mousePosition();
  }

  Log::Info("Menu._ShowMainPanel 1. targetDepth: {0}", targetDepth.value());
  if (cloudSavesEnabled) {
    LoginScreens::UpdateMenuButtonAvaliability();
    if (LoginScreens::BlockLoginScreenPopUp() && !PlayfabManager::Inst()->LoggedIn)
      co_yield LoginScreens::Inst()->showLoginScreen->Call(targetDepth);
  }
  Log::Info("Menu._ShowMainPanel 2. targetDepth: {0}", targetDepth.value());

  // One pass handles one press. buttonPress is a reference to the routine's slot, so it holds
  // whatever PressMain wrote last. The wait also ends when the panel closes, and that check has to
  // come before the action, or closing would repeat the previous press.
  while (true) {
    co_yield panel.UntilPressOrClosed(PressArgument);
    Log::Info("Menu._ShowMainPanel 3. targetDepth: {0}", targetDepth.value());
    PlayPressSound();
    if (panel.isClosed()) break;
    co_yield ActOnMainPress(buttonPress, result.value);
  }

  CloseMainPanel(previousTimeScale);
  // Real seconds are used because the time scale may still be 0 here: CloseMainPanel leaves it
  // alone while a client is catching up, and a scaled wait would then not advance.
  co_yield Wait::For().RealSeconds(ClosingSeconds);
  // A dialog may have come up meanwhile.
  if (!showGenericDialog->running()) object()->SetActive(false);
}

// Clearing _didOpenAnimationComplete first makes OnButtonContinue ignore presses until the flag is
// set again, so a press carried over from the game doesn't shut the menu while it is still
// opening.
void Menu::OpenMainPanel(int playerId, bool interactable) {
  _didOpenAnimationComplete = false;
  SetActivePlayer(playerId);
  mainMenu->SetActive(true);
  Managers::Inst()->audioManager->Pause();
  Managers::Inst()->audioManager->MuteGameSound();
  UpdateMenuStatus();
  if (Device::IsMobile()) Engagement::Inst()->CatchupToFastSignin(0);
  // Only a host playing without a client stops time. With a client connected, the world goes on
  // running behind the menu, since a stop would affect the other player as well.
  if (NetworkBigBoss::HasWorldAuth() && !NetworkBigBoss::IsClientPresent()) Time::setTimeScale(0.f);
  // The stop button appears only if the menu was opened by player index 1, the second player,
  // during local co-op.
  coopStopButton->object()->SetActive(Managers::COOP_ENABLED && playerId == 1);

  object()->SetActive(true);
  OnMenuOpen();
  openSound->Play();
  StartMenuMusic();
  _animator->SetTrigger(APIn);
  menuBackoutAllowed = true;
  setInteractable(interactable);
}

// Undoes OpenMainPanel: sound, time, music and animation.
void Menu::CloseMainPanel(float previousTimeScale) {
  Managers::Inst()->audioManager->Resume();
  Managers::Inst()->audioManager->MuteNone();
  const bool waitsForClient = NetworkBigBoss::IsClientPresent() && !NetworkBigBoss::HasClientCaughtUp();
  // A previous scale of about 0 becomes 1, so a menu opened while time stood still doesn't leave
  // the game frozen; 0.5 would come back as 0.5. If a client is present but hasn't caught up, the
  // scale isn't touched at all.
  if (!waitsForClient) Time::setTimeScale(Mathf::Approximately(previousTimeScale, 0.f) ? 1.f : previousTimeScale);

  OnMenuHide();
  mainMenu->SetActive(false);
  closeSound->Play();
  StopMenuMusic();
  _menuMusicEmitter = nullptr;
  _animator->SetTrigger(APOut);
  _interactable = false;
}

// Each sub-panel is a routine that is called to its end, after which its answer is popped and
// passed to CloseWith. Since result refers to the main routine's return value, writing it here
// sets what the menu's caller receives. An action that doesn't lower targetDepth brings the player
// back to the main panel.
Routine::Steps Menu::ActOnMainPress(MainButtonPress press, MainResult& result) {
  switch (press) {
    case MainButtonPress::Continue: Hide(); break;
    case MainButtonPress::NewGame:
      co_yield showNewGameConfirmPanel->Call();
      // Declining the confirmation leaves both result and targetDepth alone, so the loop simply
      // waits for the next press.
      if (!showNewGameConfirmPanel->popReturnValue()) break;
      CloseWith(Loader::Inst()->isExpo() ? MainResult::RestartCampaign : MainResult::RestartIsland, result);
      break;
    case MainButtonPress::Campaign:
      co_yield showCampaignsPanel->Call();
      CloseWith(ResultOf(showCampaignsPanel->popReturnValue()), result);
      break;
    case MainButtonPress::Challenge:
      co_yield showChallengesPanel->Call();
      CloseWith(ResultOf(showChallengesPanel->popReturnValue()), result);
      break;
    case MainButtonPress::CurrentChallenge:
      co_yield showChallengesQuickPanel->Call();
      CloseWith(ResultOf(showChallengesQuickPanel->popReturnValue()), result);
      break;
    case MainButtonPress::Options:
      // Refreshed before the panel shows, because hosting or the partner may have changed since
      // the menu opened. The networking and blazon cases do this for the same reason.
      UpdateMenuStatus();
      co_yield showOptionsPanel->Call();
      CloseWith(ResultOf(showOptionsPanel->popReturnValue()), result);
      break;
    case MainButtonPress::Credits:
      // The menu music stops before the credits and starts again after them, so the two don't play
      // over each other.
      StopMenuMusic();
      co_yield Credits::Inst()->Play()->Call(Credits::MusicLength(), 1.f, targetDepth);
      StartMenuMusic();
      break;
    case MainButtonPress::Networking:
      UpdateMenuStatus();
      co_yield showNetworkingPanel->Call();
      CloseWith(ResultOf(showNetworkingPanel->popReturnValue()), result);
      break;
    case MainButtonPress::SaveAndQuit: co_yield SaveFromMainPanel(true, result); break;
    case MainButtonPress::Save: co_yield SaveFromMainPanel(false, result); break;
    case MainButtonPress::Map: co_yield ShowMapFromMainPanel(); break;
    case MainButtonPress::SwitchUser: result = MainResult::SwitchUser; break;
    case MainButtonPress::BlazonEditor:
      UpdateMenuStatus();
      co_yield showBlazonEditor->Call();
      break;
    case MainButtonPress::Login: co_yield LoginScreens::Inst()->showLoginScreen->Call(targetDepth); break;
    case MainButtonPress::Logout: co_yield LoginScreens::Inst()->showLogoutScreen->Call(targetDepth); break;
  }
}

/// A panel that chose nothing leaves the menu open.
void Menu::CloseWith(MainResult choice, MainResult& result) {
  // For example, a campaigns panel closed without a choice gives index 0, hence None, and returns
  // here before anything changes. LoadCampaign1 would be stored and the whole menu hidden.
  if (choice == MainResult::None) return;
  result = choice;
  Hide();
}

// The answer to a failed save is weighed in order. A restart answer wins even when quitting was
// asked for; otherwise quitting gives Quit. A plain save closes the menu with None on
// ContinueAnyway, and any remaining answer returns early without calling Hide.
Routine::Steps Menu::SaveFromMainPanel(bool thenQuit, MainResult& result) {
  const auto save = Managers::Inst()->game->saveGameWithFailurePrompt;
  co_yield save->Call();
  const SaveFailureResponse answer = save->peekReturnValue();
  if (MenuX::IsRestart(answer)) {
    result = answer == SaveFailureResponse::RestartCampaign ? MainResult::RestartCampaign : MainResult::RestartIsland;
  } else if (thenQuit) {
    result = MainResult::Quit;
  } else if (answer == SaveFailureResponse::ContinueAnyway) {
    result = MainResult::None;
  } else {
    co_return;  // the menu stays
  }
  Hide();
}

Routine::Steps Menu::ShowMapFromMainPanel() {
  const int land = Managers::Inst()->game->currentLand;
  // Initial and target focus are the same land, so the map starts on the current land and has no
  // other one to move to.
  const MapTimelineOptions options{.showTimeline = true,
                                   .userCanCloseMap = true,
                                   .updateReign = true,
                                   .initiallyFocusedLand = land,
                                   .targetFocusedLand = land};
  // The map object is active only while its routine runs. Afterwards the selection has to be set
  // by hand, and it goes to the continue button rather than back to the map button.
  mapTimelineMenu->object()->SetActive(true);
  co_yield mapTimelineMenu->show->Call(targetDepth, options);
  mapTimelineMenu->object()->SetActive(false);
  Select(continueButton);
}

// Buttons

void Menu::PressMain(MainButtonPress press) { showMainPanel->SetArg2(press); }

void Menu::OnButtonContinue() {
  if (_didOpenAnimationComplete) PressMain(MainButtonPress::Continue);
}

void Menu::OnButtonManagePlayfabAccount() {
  PressMain(PlayfabManager::Inst()->isVerified() ? MainButtonPress::Logout : MainButtonPress::Login);
}

void Menu::OnButtonSwitchPlayer() { Engagement::Inst()->InvalidateCurrentUser(); }

// A known username means someone is signed in, so the button switches user; with an empty one it
// opens the sign-in. This is an ordinary function and can't wait, so the routine is started on its
// own instead of being called.
void Menu::OnButtonGooglePlay() {
  if (!Engagement::Inst()->GetUsername().empty()) return OnButtonSwitchPlayer();
  Engagement::Inst()->Show()->Start();
}

void Menu::OnButtonSplitScreenCoopTablet() {
  const Ref<Game> game = Managers::Inst()->game;
  Managers::COOP_ENABLED ? game->TriggerCoopEndPrompt() : game->TriggerCoopPrompt(true);
}

void Menu::OnButtonAchievements() {
  // These handlers bypass the main routine, whose loop plays the sound for other presses, so they
  // must play it themselves.
  PlayPressSound();
  Engagement::Inst()->ShowAchievements();
}

void Menu::OnButtonLeaderboards() {
  PlayPressSound();
  Engagement::Inst()->ShowLeaderboards();
}

// What the panel shows

void Menu::UpdateMenuStatus() {
  try {
    UpdateNetworkingStatus();

    const bool isHost = NetworkBigBoss::HasWorldAuth();
    campaignButton->interactable = newGamebutton->interactable = challengeButton->interactable = isHost;
    if (menuShield && menuShield->editorButton) menuShield->editorButton->interactable = isHost;
    // Saving needs world authority and a player who is outside the cave; a host inside it sees
    // both save buttons greyed out.
    const bool maySave = isHost && !Managers::Inst()->caveHelper->InCave();
    for (const Ref<Button>& button : {saveButton, saveAndQuitButton}) {
      if (button->activeSelf()) button->interactable = maySave;
    }

    const Ref<ChallengeData> challenge = ChallengeData::Current();
    // The map button and the challenge button take turns in one role, so exactly one of them is
    // switched on. This must be settled before UpdateShieldNavigation, which links to the one in
    // use.
    if (challenge) {
      mapButton->object()->SetActive(false);
      challengeQuickButton->GetComponent<Image>()->sprite = challenge->menuSmallImage;
      challengeQuickButton->spriteState.highlighted = challenge->menuSmallImageHighlighted;
      challengeQuickButton->object()->SetActive(true);
    } else {
      mapButton->object()->SetActive(true);
      challengeQuickButton->object()->SetActive(false);
    }
    UpdateShieldNavigation();
  } catch (const TracedError& missing) {
    Log::Error("Something was null during a menu update: '{0}'", missing.what());
  }
}

// Replaces the shield and the blazon editor with fresh copies for the current biome. The click
// handlers are subscribed again each time because the buttons are new objects, and the cached
// pointers into the editor are fetched again because the old ones refer to destroyed parts.
// Destruction is immediate so that ListBlazonEditorPanel, called last, already finds the old panel
// gone.
void Menu::RebuildHeraldry() {
  if (menuShield) DestroyImmediate(menuShield->object());
  menuShield = Instantiate(BiomeData::GetAssetSwap(ShieldPrefab), ShieldPlaceholder)->GetComponent<ShieldStatus>();
  menuShield->editorButton->onClick.Subscribe(this, [this] { PressMain(MainButtonPress::BlazonEditor); });
  UpdateShieldNavigation();

  if (blazonEditor) DestroyImmediate(blazonEditor->object());
  blazonEditor = Instantiate(BiomeData::GetPrefabSwap(blazonEditorPrefab), {.parent = object(), .active = false});
  // Beneath the prompts, one of which may come up when it saves.
  blazonEditor->object()->SetSiblingIndex(optionsPanel->object()->siblingIndex());
  blazonEditor->menu = this;
  // The editor was created inactive, so the search has to include inactive children; the same goes
  // for the panel below.
  blazonEditorShield = blazonEditor->GetComponentInChildren<ShieldStatus>(true);
  blazonEditorPanel = blazonEditor->GetComponentInChildren<CanvasGroup>(true);
  blazonBackButton = blazonEditor->backButton;
  blazonBackButton->onClick.Subscribe(this, &Menu::HideOne);
  ListBlazonEditorPanel();
}

/// The editor is made here rather than in the menu's template, so it joins the panels that hand out a selection here
/// too: under the prompts, over the options.
void Menu::ListBlazonEditorPanel() {
  // canvasGroups and canvasGroupsButtons are parallel lists, so an entry leaves both at the same
  // index. Walking backwards keeps the indices still to be visited valid after an erase. With 5
  // groups and 4 buttons the walk covers 3 down to 0, where both lists have an entry.
  for (size_t i = std::min(canvasGroups.size(), canvasGroupsButtons.size()); i-- > 0;) {
    if (canvasGroups[i]) continue;  // the last editor's
    canvasGroups.erase(canvasGroups.begin() + i);
    canvasGroupsButtons.erase(canvasGroupsButtons.begin() + i);
  }
  const auto options = std::ranges::find(canvasGroups, optionsPanel);
  // The position is taken as a number before the insert, which invalidates the iterator. With the
  // options panel at index 1, the editor takes 1 and options moves to 2, and the back button goes
  // in at 1 as well. If the button list is shorter, the position is clamped to its end; if options
  // isn't listed, the editor is appended.
  const auto at = options - canvasGroups.begin();
  canvasGroups.insert(options, blazonEditorPanel);
  canvasGroupsButtons.insert(canvasGroupsButtons.begin() + std::min<ptrdiff_t>(at, std::ssize(canvasGroupsButtons)),
                             blazonBackButton);
}

// Without a current campaign or a level configuration there are no days to show, so the old labels
// stay. Each counter passes its own normal-day colour to GetDayColor, while the boss and recovery
// colours are shared.
void Menu::RefreshMainPanel() {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  if (!campaign || !Managers::Inst()->game->currentLevelConfig) return;

  const Ref<Director> director = Managers::Inst()->director;
  dayCounter->text = DayNumeral(director->TotalDaysInReign());
  dayCounterCrown->color = dayCounter->color = GetDayColor(textColorNormalDay);
  islandDayCounter->text = DayNumeral(director->CurrentIslandDays());
  islandDayCounter->color = GetDayColor(islandDayCounterNormalDay);
  UpdateShieldButton();
}

void Menu::RefreshMainButtons() {
  const bool isHost = NetworkBigBoss::HasWorldAuth();
  const bool online = NetworkBigBoss::IsOnline();
  splitScreenCoopTablet->object()->SetActive(isHost);
  // Offline, the button works unless a single-player challenge is running. Online, it works only
  // for a host with no client, so a host whose partner has joined can't add a local second player.
  splitScreenCoopTablet->interactable =
      (!online || (isHost && !NetworkBigBoss::IsClientPresent())) && !ChallengeData::InSpChallenge();
  // While co-op is on, the same button ends it.
  splitScreenCoopTablet->GetComponent<LocalizedText>()->SetKey(Managers::COOP_ENABLED ? "menuCoopEnd" : "menuCoop");
  challengeButton->interactable = isHost;
  multiplayerButton->interactable = !Managers::COOP_ENABLED;

  const GlobalSaveData* global = GlobalSaveData::loaded();
  // With no global save loaded, the game counts as outside a challenge and the difficulty is
  // shown.
  difficultyContainer->SetActive(!global || !global->InChallenge());
  const CampaignSaveData* campaign = CampaignSaveData::current();
  if (campaign && BiomeHolder::Inst()) {
    difficultyLocText->SetKey(BiomeHolder::Inst()->difficultyLevels.at(campaign->difficultyLevel).difficultyName);
  }
}

Color Menu::GetDayColor(Color current) const { return ColorOfToday(current, textColorBossDay, textColorRecoveryDay); }

void Menu::UpdateShieldButton() {
  // This is set before the early return, so the editor button follows the host state even when
  // there is no campaign to paint.
  menuShield->editorButton->interactable = NetworkBigBoss::HasWorldAuth();
  CampaignSaveData* campaign = CampaignSaveData::current();
  if (!Managers::InstExists() || !campaign) return;

  CoatOfArms& coat = campaign->coatOfArms();
  PaintMenuShield(coat, campaign->biomeIndex);
  // The menu's shield and the one inside the editor show the same progress, so both get the same
  // status.
  for (const Ref<ShieldStatus>& shield : {menuShield, blazonEditorShield}) {
    shield->SetStatus(campaign->FurthestUnlockedLand(), Managers::Inst()->progressHelper->AreAllLandsComplete());
  }
  blazonEditorShield->SetBlazon(coat);
  blazonEditor->SetColours(coat.emblemColor, coat.primaryColor, coat.secondaryColor);
}

/// The shield is made anew each time the menu comes up; the one copy of its pattern's material lasts as long as the
/// menu, so that recolouring it never changes the template's. Whatever the shield's template says, the main panel's
/// shield wears the small patterns.
void Menu::PaintMenuShield(CoatOfArms& coat, int biomeIndex) {
  if (const Ref<Image> pattern = menuShield->pattern) {
    if (!_patternMaterial) _patternMaterial = Material::Copy(pattern->material);
    // Assigned on every call, not just when the copy is made, because a rebuilt shield arrives
    // with its template's material.
    pattern->material = _patternMaterial;
    _patternMaterial->SetColor("_RecolorA", coat.primaryColor);
    _patternMaterial->SetColor("_RecolorB", coat.secondaryColor);
    pattern->sprite = coat.GetBannerSprite(biomeIndex, true);
    pattern->object()->SetActive(true);
  }
  ShieldStatus::Paint(coat, biomeIndex, true, nullptr, menuShield->emblem);
  if (menuShield->shine) menuShield->shine->object()->SetActive(true);
}

void Menu::ShowUserPanel(const IUserProfilePlatform& profile, const std::string& trimmedUsername) {
  userPanel->object()->SetActive(true);
  profile.userSignedIn() ? usernameText->SetText(trimmedUsername) : usernameText->SetKey("notLoggedIn");

  // In expo mode all four account buttons are hidden. Otherwise switchPlayerButton and
  // googlePlayButton exclude each other: when the profile needs switching, Android shows the
  // second and other platforms the first. Navigation is rebuilt last because it depends on which
  // buttons are visible.
  const bool offered = !Loader::Inst()->isExpo();
  const bool switches = offered && profile.NeedsSwitchPlayerButton();
  const bool isAndroid = Device::platform() == RuntimePlatform::Android;
  leaderboardsButton->object()->SetActive(offered && profile.NeedsLeaderboardsButton());
  achievementsButton->object()->SetActive(offered && profile.NeedsAchievementsButton());
  switchPlayerButton->object()->SetActive(switches && !isAndroid);
  googlePlayButton->object()->SetActive(switches && isAndroid);
  UpdateShieldNavigation();
}

// Links the main column, shield, side button, cloud button and user buttons for directional input.
// Later assignments deliberately override earlier ones, so the order of the blocks matters. It
// returns at once while there is no shield, which lets it be called before RebuildHeraldry.
void Menu::UpdateShieldNavigation() {
  if (!menuShield) return;
  const Ref<Button> shield = menuShield->editorButton;
  const bool inChallenge = bool(ChallengeData::Current());
  const Ref<Button> sideButton = inChallenge ? challengeQuickButton : mapButton;
  const Ref<Button> cloud = cloudSavePanel->GetComponentInChildren<Button>(true);
  const bool hasCloud = cloudSavesEnabled && cloud;
  const std::array<Ref<Button>, 7> mainColumn{continueButton, saveAndQuitButton, saveButton,   multiplayerButton,
                                              campaignButton, challengeButton,   newGamebutton};

  // Each link changes one direction and keeps the others.
  for (const Ref<Button>& button : mainColumn) button->navigation.selectOnRight = shield;
  if (hasCloud) {
    cloud->navigation.selectOnUp = cloud->navigation.selectOnDown = shield;
    cloud->navigation.selectOnRight = sideButton;
    shield->navigation.selectOnUp = shield->navigation.selectOnDown = cloud;
  }
  shield->navigation.selectOnLeft = continueButton;
  shield->navigation.selectOnRight = sideButton;
  continueButton->navigation.selectOnLeft = sideButton;
  if (inChallenge) {
    challengeQuickButton->navigation.selectOnLeft = cloudSavesEnabled ? cloud : shield;
    challengeQuickButton->navigation.selectOnRight = continueButton;
    // In a challenge, going left from anywhere in the column reaches the challenge button. Outside
    // one, only the continue button gets a left link here.
    for (const Ref<Button>& button : mainColumn) button->navigation.selectOnLeft = challengeQuickButton;
  }

  if (!userPanel->activeInHierarchy() || !cloud) return;
  const std::array<Ref<Button>, 4> userButtons{googlePlayButton, switchPlayerButton, achievementsButton,
                                               leaderboardsButton};
  for (const Ref<Button>& button : userButtons) {
    button->navigation.selectOnUp = shield;
    button->navigation.selectOnDown = cloudSavesEnabled ? cloud : shield;
    // The last active button wins. If switchPlayerButton and achievementsButton are shown, going
    // up from the cloud button lands on achievements, while going down from the shield lands on
    // switchPlayerButton, the first one visible.
    if (button->activeSelf()) cloud->navigation.selectOnUp = button;
  }
  const auto shown = std::ranges::find_if(userButtons, [](const Ref<Button>& b) { return b->activeInHierarchy(); });
  if (shown != userButtons.end()) shield->navigation.selectOnDown = *shown;
}
