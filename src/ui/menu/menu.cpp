/*
 * Runs the menu around one number, targetDepth: backing out lowers it instead of closing a panel
 * directly. The panels' routines are made once in OnCreate, while enabling and disabling the
 * object starts and stops input, the fullscreen effect and the heraldry subscription. Each frame
 * OnUpdate reads the controller in use, restores a lost selection and only then handles the keys
 * that back out. _interactable locks the menu during work such as saving, and _lastSelected
 * decides whether a change of selection makes a sound.
 */
#include "ui/menu/menu.h"

#include "common/scene/managers.h"
#include "common/units/require.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/text.h"
#include "engine/canvas/toggle.h"
#include "engine/input/input.h"
#include "engine/os/device.h"
#include "engine/render/material.h"
#include "engine/render/window.h"
#include "flow/game.h"
#include "platform/cloud/playfab_loading_overlay.h"
#include "presentation/camera/rendering.h"
#include "saves/campaign_save_data.h"
#include "services/audio/audio_emitter.h"
#include "services/input/input_action_ids.h"
#include "ui/challenges/challenge_menu.h"
#include "ui/challenges/challenge_rankup_menu.h"
#include "ui/challenges/two_players_required_prompt.h"
#include "ui/map/map_timeline_menu.h"
#include "ui/menu/panel_stack.h"

ROUTINE(Menu::UpdateEffect);
ROUTINE(Menu::FadePanel).Slots("panel", "fadeIn", "hideRestartOptions");

namespace {

constexpr float PanelFadeSeconds = 0.2f;
constexpr float MusicFadeSeconds = 0.8f;
constexpr float ShownFromAlpha = 0.95f;
constexpr float MinDpi = 50.f;
constexpr float MaxDpi = 750.f;

void Show(Ref<SceneMember> part, bool show) { part->object()->SetActive(show); }

/// The two slots of the renderer, if there is an island to draw.
std::vector<Ref<Material>*> EffectSlots() {
  const Ref<Rendering> rendering = Rendering::Inst();
  if (!rendering) return {};
  // These are pointers to the renderer's own fields, so callers can fill or empty a slot through
  // them. Without a renderer the list is empty and their loops do nothing.
  return {&rendering->fullscreenEffectsMaterialPlayerOne, &rendering->fullscreenEffectsMaterialPlayerTwo};
}

}  // namespace

const int Menu::APIn = Animator::StringToHash("In");
const int Menu::APOut = Animator::StringToHash("Out");
const int Menu::APOutEmpty = Animator::StringToHash("OutEmpty");
const int Menu::APInEmpty = Animator::StringToHash("InEmpty");

void Menu::OnCreate() {
  // The effect writes _Strength each frame, so it works on a copy and leaves the shared material
  // alone. OnDestroy destroys this copy.
  fullscreenMaterial = Material::Copy(fullscreenMaterial);
  SingletonComponent::OnCreate();
  SetActivePlayer(0);
  _canvasScaler = GetComponent<CanvasScaler>();
  _canvasGroup = GetComponent<CanvasGroup>();
  _animator = GetComponent<Animator>();
  _eventSystem = Require::UniqueSceneObjectWithTag("EventSystem")->GetComponent<EventSystem>();
  selectableNetworkButtons = networkingPanel->GetComponentsInChildren<Selectable>(true);
  revisionNumber->text = Game::version;
  CreateRoutines();

  challengeMenu()->Init();
  mapTimelineMenu->Init();
  challengeRankUpPanel->GetComponent<ChallengeRankupMenu>()->Init();
  twoPlayersRequiredPrompt->GetComponent<TwoPlayersRequiredPrompt>()->Init();
  // The menu hides itself along with its parts. This comes after the Init calls, so those run
  // before their panels are switched off here.
  for (const Ref<SceneMember>& part :
       std::initializer_list<Ref<SceneMember>>{this, userPanel, remoteUserPanel, challengePanel, mapTimelineMenu,
                                               challengeRankUpPanel, twoPlayersRequiredPrompt, mainMenu}) {
    Show(part, false);
  }
}

void Menu::CreateRoutines() {
  showMainPanel = Skein::Create<&Menu::ShowMainPanel_>(this);
  showOptionsPanel = Skein::Create<&Menu::ShowOptionsPanel_>(this);
  showNetworkingPanel = Skein::Create<&Menu::ShowNetworkingPanel_>(this);
  showCampaignsPanel = Skein::Create<&Menu::ShowCampaignsPanel_>(this);
  showChallengesPanel = Skein::Create<&Menu::ShowChallengesPanel_>(this);
  showChallengesQuickPanel = Skein::Create<&Menu::ShowChallengesQuickPanel_>(this);
  showChallengeRankUpPanel = Skein::Create<&Menu::ShowChallengeRankUpPanel_>(this);
  showTwoPlayersRequiredPrompt = Skein::Create<&Menu::ShowTwoPlayersRequiredPrompt_>(this);
  showNewGameConfirmPanel = Skein::Create<&Menu::ShowNewGameConfirmPanel_>(this);
  showClientEjectConfirmPanel = Skein::Create<&Menu::ShowClientEjectConfirmPanel_>(this);
  showClientLeaveConfirmPanel = Skein::Create<&Menu::ShowClientLeaveConfirmPanel_>(this);
  showStatsAndCredits = Skein::Create<&Menu::ShowStatsAndCredits_>(this);
  showSaveFailurePrompt = Skein::Create<&Menu::ShowSaveFailurePrompt_>(this);
  showLoadInvalidVersionPrompt = Skein::Create<&Menu::ShowLoadInvalidVersionPrompt_>(this);
  showCoopPrompt = Skein::Create<&Menu::ShowCoopPrompt_>(this);
  showCoopEndPrompt = Skein::Create<&Menu::ShowCoopEndPrompt_>(this);
  showGenericDialog = Skein::Create<&Menu::ShowGenericDialog_>(this);
  showBlazonEditor = Skein::Create<&Menu::ShowBlazonEditor_>(this);
  showMapAndTimeline = Skein::Create<&Menu::ShowMapAndTimeline_>(this);
  showQuitPopup = Skein::Create<&Menu::ShowQuitPopup_>(this);
  updateEffect = Skein::Create<&Menu::UpdateEffect>(this);
  // ShowSavePromptPanel runs this one; Fade makes a fresh routine for each call, so the two do not
  // disturb each other.
  fadePanel = Skein::Create<&Menu::FadePanel>(this);
}

void Menu::OnEnable() {
  // OnUpdate compares against this frame, so the Escape press that opens the menu does not close
  // it at once.
  _enabledFrame = Time::frameCount();
  SetMenuInput(true);
  updateEffect->Start();
  RebuildHeraldry();
  SelectScale();
  // These are switched off at each opening, whatever state the last closing left them in, for
  // example halfway through a fade.
  for (const Ref<CanvasGroup>& panel :
       {optionsPanel, confirmNewGamePanel, confirmEjectClientPanel, confirmLeaveGamePanel}) {
    Show(panel, false);
  }
  Show(loadingPanel, false);
  RefreshZoom();
  if (Managers::InstExists()) RefreshMainPanel();
  CampaignSaveData::OnCoatOfArmsChanged.Subscribe(this, &Menu::UpdateShieldButton);
  // The mouse counts as unmoved at each opening, so a pointer at rest does not take the selection
  // from a player with a gamepad or keys.
  _mouseMoved = false;
  _lastMousePos = Input::mousePosition();
  RefreshMainButtons();
}

void Menu::OnDisable() {
  SetMenuInput(false);
  updateEffect->Stop();
  for (Ref<Material>* slot : EffectSlots()) {
    // Only a slot that holds this menu's own copy is emptied; a material put there by something
    // else stays.
    if (*slot == fullscreenMaterial) *slot = nullptr;
  }
  CampaignSaveData::OnCoatOfArmsChanged.Unsubscribe(this, &Menu::UpdateShieldButton);
}

void Menu::OnDestroy() {
  SingletonComponent::OnDestroy();
  Destroy(fullscreenMaterial);
  Destroy(_patternMaterial);
}

Routine::Steps Menu::UpdateEffect() {
  for (Ref<Material>* slot : EffectSlots()) {
    // An occupied slot is left to its owner. The slots are looked at once per start, so one that
    // becomes free later is not taken until the menu is enabled again.
    if (!*slot) *slot = fullscreenMaterial;
  }
  while (true) {
    fullscreenMaterial->SetFloat("_Strength", fullscreenEffectStrength);
    co_yield Wait::ForUpdate;
  }
}

void Menu::SelectScale() {
  if (Device::IsMobile()) return;
  // The clamp keeps a display that reports 0 from causing a division by zero: 1080 pixels then
  // count as 1080 / 50 = 21.6 inches, while at 96 DPI they are 11.25.
  const float dpi = Mathf::Clamp(Input::dpi(), MinDpi, MaxDpi);
  const float inches = Screen::height() / dpi;
  Log::Info("DPI {0} ({1}) h: {2}", Input::dpi(), dpi, inches);
  _canvasScaler->referenceResolution = inches > bigScreenMinHeight ? bigScreenResolution : smallScreenResolution;
}

void Menu::OnUpdate() {
  _controller = _controllingPlayer ? _controllingPlayer->lastActiveController() : nullptr;
  _controllerType = _controller ? _controller->type : GetDefaultControllerType();
  fullScreenToggle->isOn = Screen::fullScreen();
  // Everything below needs the managers; until they exist, only the controller and the fullscreen
  // toggle are kept up to date.
  if (!Managers::InstExists()) return;
  UpdateOptionTexts();

  // The first mouse movement after opening drops the selection, once. While the player is typing
  // it is left alone, so the text field keeps its focus.
  if (!_mouseMoved && Input::mousePosition() != _lastMousePos) {
    _mouseMoved = true;
    if (!Input::isTyping()) Select(nullptr);
  }
  RecoverSelection();

  const bool skips = _controllingPlayer->GetButtonDown(InputActionIds::Pay) ||
                     _controllingPlayer->GetButtonDown(InputActionIds::Start);
  // The two cases exclude each other, so pressing Start and Escape in one frame steps back only
  // once.
  if (statsPanel->activeInHierarchy() && skips) {
    Hide();
  } else if (Input::GetKeyDown(KeyCode::Escape) && Time::frameCount() != _enabledFrame) {
    BackOut();
  }
}

// The two lists run in parallel: button i belongs to group i, and entries beyond the shorter list
// are ignored. The first match wins, so where two shown panels overlap, the upper one must stand
// earlier in the lists. The answer is -1 when no panel is shown.
int Menu::ShownPanelIndex() const {
  const size_t count = std::min(canvasGroups.size(), canvasGroupsButtons.size());
  for (size_t i = 0; i < count; ++i) {
    const Ref<CanvasGroup>& group = canvasGroups[i];
    const Ref<Button>& button = canvasGroupsButtons[i];
    if (group && button && group->alpha >= ShownFromAlpha && group->activeInHierarchy() && button->activeInHierarchy())
      return static_cast<int>(i);
  }
  return -1;
}

/// A player without a pointer must always be able to get at the panel on top.
void Menu::RecoverSelection() {
  if (loadingPanel->activeInHierarchy()) return;
  const int shown = ShownPanelIndex();
  const Ref<SceneObject> selected = CurrentSelectedSceneObject();
  if (selected && selected->activeInHierarchy()) {
    // A panel that closes hands the selection to Continue, which may lie under another panel still open: a press
    // there would work the panel that cannot be seen. The panel on top takes it over as its own fade would.
    const bool isCovered =
        shown >= 0 && selected->IsChildOf(object()) && !selected->IsChildOf(canvasGroups[shown]->object());
    if (isCovered) SelectQuietly(canvasGroupsButtons[shown]);
    return;
  }

  // With nothing selected, the menu waits for the player to push a direction before it picks a
  // control, so a mouse user sees no selection appear.
  const bool vertical = _controllingPlayer->GetAxis(InputActionIds::Vertical) != 0.f;
  if (shown >= 0) {
    if (vertical || _controllingPlayer->GetAxis(InputActionIds::Horizontal) != 0.f) Select(canvasGroupsButtons[shown]);
  } else if (MapState() == MapTimelineState::ShowingWithTimeline) {
    if (vertical) Select(mapTimelineMenu->closeButton);
  } else if (MapState() == MapTimelineState::ShowingMapOnly) {
    // While only the map shows, either player may bring the selection back; the other cases listen
    // to the controlling player.
    if (EitherControllerMoved()) Select(mapTimelineMenu->closeButton);
  } else if (MapState() == MapTimelineState::Closed && vertical) {
    if (_openPanel) {
      Select(_openPanel->GetComponentInChildren<Selectable>());
    } else if (targetDepth.value() == 1) {
      Select(continueButton);
    }
  }
}

// The panel stack

void Menu::HideOne() { targetDepth.setValue(targetDepth.value() - 1); }

void Menu::BackOut() {
  // Back does nothing while the menu is locked, or while the map insists on a choice of island.
  if (_interactable && !mapTimelineMenu->mustChooseLand()) HideOne();
}

bool Menu::IsMenuShown() { return InstExists() && (Inst()->showMainPanel->started() || !Inst()->atTopLevel()); }

MapTimelineState Menu::MapState() const { return mapTimelineMenu->CurrentState(); }

Ref<ChallengeMenu> Menu::challengeMenu() const { return challengePanel->GetComponent<ChallengeMenu>(); }

/// Each fade is a routine of its own, since Hide fades several panels at once.
Wait Menu::Fade(Ref<CanvasGroup> panel, bool fadeIn, bool hideRestartOptions) {
  return Skein::Create<&Menu::FadePanel>(this)->Call(panel, fadeIn, hideRestartOptions);
}

Routine::Steps Menu::FadePanel(Ref<CanvasGroup> panel, bool fadeIn, bool hideRestartOptions) {
  // The fade starts from the alpha the panel has now, so reversing a half-finished fade does not
  // make it jump. It still takes the full 0.2 seconds.
  const float startAlpha = panel->alpha;
  const float targetAlpha = fadeIn ? 1.f : 0.f;
  if (fadeIn) {
    _canvasGroup->alpha = 1.f;
    Show(panel, true);
  } else {
    // The panel stops taking input before its fade begins, and the selection moves off it, because
    // the panel is switched off at the end.
    panel->interactable = false;
    SelectQuietly(continueButton);
  }
  // The restart options are found by position, as the third child of the panel's first child, so
  // reordering that panel's objects would hide the wrong part.
  if (panel->name() == SaveFailurePanelName) Show(panel->object()->GetChild(0)->GetChild(2), !hideRestartOptions);

  // The blazon editor goes with the menu's object, which may be switched off under it.
  for (float elapsed = 0.f; elapsed < PanelFadeSeconds && panel;) {
    // The time is added before the alpha is set, so the last pass has elapsed at 0.2 or more and
    // the fade does not stop short of its target.
    elapsed += Time::realDeltaTime();
    panel->alpha = Mathf::Lerp(startAlpha, targetAlpha, elapsed / PanelFadeSeconds);
    co_yield Wait::ForUpdate;
  }
  if (!panel) co_return;

  Show(panel, fadeIn);
  if (!fadeIn) co_return;  // the root's alpha stays: the main panel may still be showing under this one
  // The panel takes input only once it has fully appeared, and is made interactable before its
  // first control is selected.
  panel->interactable = true;
  if (const Ref<Selectable> first = panel->GetComponentInChildren<Selectable>()) SelectQuietly(first);
}

Wait Menu::ShowSavePromptPanel(bool show, bool call) {
  return call ? fadePanel->Call(savePromptPanel, show, false) : fadePanel->Start(savePromptPanel, show, false);
}

Routine::Steps Menu::SaveBeforeLeaving() {
  // The menu stays locked from before the prompt appears until it has gone, so BackOut is refused
  // during the save.
  setInteractable(false);
  co_yield ShowSavePromptPanel(true, true);
  co_yield Managers::Inst()->game->saveGameWithFailurePrompt->Call(std::nullopt, true, true, true);
  co_yield ShowSavePromptPanel(false, true);
  setInteractable(true);
}

bool Menu::PushActive(Ref<SceneObject> target, bool newActive) {
  // This reads the object's own switch, not whether its parents are on, so Restore gives back the
  // right value even if the menu was hidden in between.
  const bool wasActive = target->activeSelf();
  target->SetActive(newActive);
  return wasActive;
}

// Restoring follows the order of pushing, so push an object once: after two pushes it would end in
// the state that the second one found.
void Menu::PushedObjects::Restore() {
  for (const auto& [target, wasActive] : _before) target->SetActive(wasActive);
}

// Nothing comes back by itself: the caller keeps the result and calls Restore on it to show these
// parts again.
Menu::PushedObjects Menu::HideMainPanelParts(bool withButtons) {
  PushedObjects pushed;
  for (const Ref<SceneObject>& part : {dayCounter->object(), userPanel->object(), dominionText})
    pushed.Push(part, false);
  if (withButtons) pushed.Push(mainButtons, false);
  return pushed;
}

// Input

void Menu::setInteractable(bool interactable) {
  // Asking for the present state does nothing, so locking twice does not touch the selection
  // again.
  if (interactable == _interactable) return;
  if (!interactable) Select(nullptr);
  _canvasGroup->interactable = _interactable = interactable;
}

// Unlike setInteractable, this writes both flags even if _interactable is already true, which
// brings the canvas group back in step with it.
void Menu::Unlock() { _canvasGroup->interactable = _interactable = true; }

Ref<SceneObject> Menu::CurrentSelectedSceneObject() const { return _eventSystem->currentSelected(); }

void Menu::SetCurrentSelectedSceneObject(Ref<SceneObject> target) { _eventSystem->SetSelected(target); }

void Menu::SelectUnlessPointing(Ref<SceneObject> control) {
  const Controller* used = Input::GetPlayer(0).lastActiveController();
  // A player 0 who has not used a controller yet counts as not pointing. An existing selection is
  // never replaced here.
  const bool isPointing = used && used->type == ControllerType::Mouse;
  if (!isPointing && !CurrentSelectedSceneObject()) SetCurrentSelectedSceneObject(control);
}

/// A control chosen for the player sounds as one that the player moved to.
void Menu::Select(Ref<Component> control) { SetCurrentSelectedSceneObject(control ? control->object() : nullptr); }

/// A panel's fade hands its control over without the sound of a move.
void Menu::SelectQuietly(Ref<Component> control) {
  // The control is recorded before it is selected, so OnSelect finds no change and stays silent.
  // In the other order the sound would play.
  _lastSelected = control->object();
  SetCurrentSelectedSceneObject(_lastSelected);
}

void Menu::SetActivePlayer(int playerId) { _controllingPlayer = &Input::GetPlayer(playerId); }

bool Menu::GetActiveButtonDown(int action, bool negative) const {
  const auto wentDown = [&](const InputPlayer& player) {
    return negative ? player.GetNegativeButtonDown(action) : player.GetButtonDown(action);
  };
  // Both players can work the map while it shows alone; otherwise only the controlling player's
  // buttons count.
  if (MapState() != MapTimelineState::ShowingMapOnly) return wentDown(*_controllingPlayer);
  return wentDown(Input::GetPlayer(0)) || wentDown(Input::GetPlayer(1));
}

bool Menu::EitherControllerMoved() {
  return Input::GetPlayer(0).GetAxis(InputActionIds::Vertical) != 0.f ||
         Input::GetPlayer(1).GetAxis(InputActionIds::Vertical) != 0.f;
}

ControllerType Menu::GetDefaultControllerType() { return ControllerType::Mouse; }

void Menu::SetMenuInput(bool enabled) { Input::GetPlayer(0).SetMapsEnabled(enabled, "Menu"); }

void Menu::OnSelect(Ref<SceneObject> control) {
  // The exchange records the control and tests for a change in one step, so selecting the same
  // control again makes no sound.
  if (std::exchange(_lastSelected, control) != control) selectSound->Play();
}

void Menu::OnPointerEnter(Ref<SceneObject> control) {
  // The order of the tests matters. A locked menu does not record the control, while away from the
  // top level it is recorded without a sound.
  if (_interactable && std::exchange(_lastSelected, control) != control && atTopLevel()) selectSound->Play();
}

void Menu::OnCancel() {
  Log::Info("Menu OnCancel");
  // The flag governs Cancel alone; Escape in OnUpdate goes straight to BackOut.
  if (menuBackoutAllowed) BackOut();
}

// Sounds

void Menu::PlayPressSound() { buttonPressSound->Play(); }

// The emitter is kept so that StopMenuMusic can fade this very playback; before the first start
// there is none, and stopping does nothing.
void Menu::StartMenuMusic() { _menuMusicEmitter = menuMusic->Play(); }

void Menu::StopMenuMusic() {
  if (_menuMusicEmitter) _menuMusicEmitter->FadeOut(MusicFadeSeconds);
}

// Parts that others show and hide

void Menu::SetLoadingPanel(bool state, bool enableLoadingBar, bool resetLoadingBarProgress) {
  Show(loadingPanel, state);
  loadingPanel->ShowLoadingBar(enableLoadingBar, resetLoadingBarProgress);
  // The menu is unlocked whether the loading panel is being shown or hidden, so a caller that
  // wants it locked must do that afterwards.
  setInteractable(true);
}

void Menu::UpdateLoadingPanelProgressBar(int currentValue, int maxValue) {
  loadingPanel->UpdateLoadingBar(currentValue, maxValue);
}

void Menu::SetRemoteUserPanel(const std::string& localUsername, const std::string& remoteUsername) {
  localUserText->text = localUsername;
  remoteUserText->text = remoteUsername;
}

void Menu::SetRemoteUserPanelState(bool active) { Show(remoteUserPanel, active); }

void Menu::SetCloudSavesEnabled(bool enabled) {
  cloudSavesEnabled = enabled;
  Show(cloudSavePanel, enabled);
}

void Menu::setShowExitButton(bool show) { Show(saveAndQuitButton, show); }
void Menu::setShowSaveButton(bool show) { Show(saveButton, show); }
void Menu::setShowFullScreenOption(bool show) { Show(fullScreenToggle, show); }
void Menu::setShowCampaignOption(bool show) { Show(campaignButton, show); }
void Menu::setShowLoadTestButtons(bool show) { Show(loadTestButtons, show); }
void Menu::setShowNewGame(bool show) { Show(newGamebutton, show); }
void Menu::setShowPrivacyPolicyButton(bool show) { Show(privacyPolicyButton, show); }

void Menu::setShowBlazonOption(bool show) {
  // The wish is stored as well as applied, so it can still be read when the option itself is
  // hidden for another reason.
  shouldShowBlazonOption = show;
  Show(blazonOption, show);
}

void Menu::setShowSaveSlots(bool show) {
  // The campaign button and the new game button take each other's place: this call shows exactly
  // one of them.
  setShowCampaignOption(show);
  setShowNewGame(!show);
}
