// Which panel shows, and where the focus is. login_requests.cpp has what the buttons ask of the service.

#include "platform/cloud/login_screens.h"

#include "common/scene/managers.h"
#include "common/units/require.h"
#include "common/units/util.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/text.h"
#include "engine/canvas/toggle.h"
#include "engine/core/utf8.h"
#include "engine/input/controller.h"
#include "engine/input/input.h"
#include "engine/input/input_player.h"
#include "engine/os/device.h"
#include "flow/game.h"
#include "net/network_big_boss.h"
#include "platform/cloud/input_field_button.h"
#include "platform/cloud/playfab_manager.h"
#include "platform/cloud/save_resolve.h"
#include "platform/engagement.h"
#include "platform/phones/social_platform.h"
#include "routine/routine.h"
#include "saves/prefs_x.h"
#include "services/input/input_action_ids.h"
#include "services/text/language.h"
#include "ui/menu/menu.h"

REFLECT(LoginScreens, Component) {
  FIELD(Canvas);
  FIELD(UseAccountLinking);
  FIELD(Login);
  FIELD(EmailLogin);
  FIELD(PasswordLogin);
  FIELD(FirstFocusLogin);
  FIELD(Logout);
  FIELD(LogoutUsernameText);
  FIELD(FirstFocusLogout);
  FIELD(PlatformLinkAccountButton);
  FIELD(PlatformUnlinkAccountButton);
  FIELD(PlatformAccountUsernameText);
  FIELD(UnlinkConfirmationWindow);
  FIELD(UnlinkConfirmationWindowText);
  FIELD(UnlinkConfirmationWindowFirstFocus);
  FIELD(Register);
  FIELD(UsernameRegister);
  FIELD(EmailRegister);
  FIELD(Password1Register);
  FIELD(Password2Register);
  FIELD(PlatformSpecificToggle);
  FIELD(FirstFocusRegister);
  FIELD(ConfirmAccountLink);
  FIELD(FirstFocusConfirmAccountLink);
  FIELD(Recover);
  FIELD(EmailRecover);
  FIELD(FirstFocusRecover);
  FIELD(License);
  FIELD(FirstFocusLicense);
  FIELD(Error);
  FIELD(ErrorMessage);
  FIELD(ResendButton);
  FIELD(FirstFocusError);
  FIELD(_ssoLoginPanel);
  FIELD(_loginWithPlatformButton);
  FIELD(_skipLoginButton);
  FIELD(_loginEmailButton);
  FIELD(_loginPasswordButton);
  FIELD(_platformSpecificUsernamePanel);
  FIELD(_logoutBackButton);
  FIELD(_logoutSignOutButton);
  FIELD(_linkPlatformPanel);
  FIELD(_registerConfirmPasswordButton);
  FIELD(_registerButton);
  METHOD(OnContinueClick);
  METHOD(OnLoginClick);
  METHOD(OnPlatformSpecificLoginClick);
  METHOD(ShowLicense);
  METHOD(OnLicenseAcceptClick);
  METHOD(OnLicenseDeclineClick);
  METHOD(OnButtonOpenPrivacyPolicy);
  METHOD(ShowRegister);
  METHOD(OnRegisterClick);
  METHOD(OnRegisterBackClick);
  METHOD(OnLinkAccountButtonPressed);
  METHOD(OnLinkAccountConfirmed);
  METHOD(OnLinkAccountDenied);
  METHOD(ShowRecover);
  METHOD(OnRecoverClick);
  METHOD(OnRecoverBackClick);
  METHOD(OnLogoutClick);
  METHOD(OnLogoutBackClick);
  METHOD(OnUnlinkAccountButtonPressed);
  METHOD(OnCallUnlinkAccount);
  METHOD(CancelUnlinkAccount);
  METHOD(OnResendClick);
  METHOD(OnErrorOkClick);
  METHOD(TryOpenKeyboard);
  METHOD(OnLoginNameInputValueChanged);
  METHOD(OnRegisterNameInputValueChanged);
  METHOD(OnRegisterEmailInputValueChanged);
  METHOD(OnRecoverEmailInputValueChanged);
}

namespace {

// The menu's own level. At this depth or below, both screen routines take the account panels as
// closed.
constexpr int MainPanelDepth = 1;
constexpr int FirstPanelDepth = 2;

void RaiseDepth() {
  SkeinValue<int>& depth = Menu::Inst()->targetDepth;
  depth.setValue(depth.value() + 1);
}

// The depth is held by reference and must outlive the wait; in both routines it is a parameter,
// which lives as long as the routine. The recorded number is copied, so assigning to it later does
// not alter a wait. A change in either direction ends it.
Wait UntilDepthLeaves(const SkeinValueRef<int>& depth, int recorded) {
  return [&depth, recorded] { return depth->value() != recorded; };
}

/// The run must not end under the player while they log in.
void HoldGame(bool hold) {
  // Without a Managers instance there is no game to hold, and the call does nothing.
  if (Managers::InstExists()) Managers::Inst()->game->blockStateProgression = hold;
}

// A key without a text is shown itself, in upper case: "playfabInvalidUsername" would read
// PLAYFABINVALIDUSERNAME. The font is set with each text, so it follows the current language.
void ShowInMenuFont(Text& label, const std::string& key) {
  const std::string text = Language::Get(key);
  label.font = Language::current()->menuFont->font;
  label.fontSize = Language::current()->menuFont->size;
  label.text = Utf8::ToUpper(text.empty() ? key : text);
}

// The mouse does not count, nor does a player without a last active controller, so using the mouse
// does not pull the focus back.
bool IsSteeringWithKeys(const InputPlayer& player) {
  const bool moves =
      player.GetAxis(InputActionIds::Vertical) != 0.f || player.GetAxis(InputActionIds::Horizontal) != 0.f;
  return moves && player.lastActiveController() && player.lastActiveController() != &Input::mouse();
}

}  // namespace

void LoginScreens::Init() {
  eventSystem = Require::UniqueSceneObjectWithTag("EventSystem")->GetComponent<EventSystem>();
  animator = GetComponent<Animator>();
  // OnEnable comes here each time, but what follows must happen once, or the field handlers would
  // be subscribed again. The first skein doubles as the mark that it is done.
  if (showLoginScreen) return;
  BecomeInstance();
  showLoginScreen = Skein::Create<&LoginScreens::ShowLoginScreen_>(this);
  showLogoutScreen = Skein::Create<&LoginScreens::ShowLogoutScreen_>(this);

  EmailLogin->onValueChanged.Subscribe(this, &LoginScreens::OnLoginNameInputValueChanged);
  UsernameRegister->onValueChanged.Subscribe(this, &LoginScreens::OnRegisterNameInputValueChanged);
  EmailRegister->onValueChanged.Subscribe(this, &LoginScreens::OnRegisterEmailInputValueChanged);
  EmailRecover->onValueChanged.Subscribe(this, &LoginScreens::OnRecoverEmailInputValueChanged);
}

// Setting the text may raise onValueChanged again. The comparison ends that: "Bob" becomes "BOB",
// and a second pass finds nothing to write.
void LoginScreens::ToUpperCase(InputField& field) {
  std::string upper = Utf8::ToUpper(field.text);
  if (upper != field.text) field.text = std::move(upper);
}

void LoginScreens::OnLoginNameInputValueChanged(const std::string&) { ToUpperCase(*EmailLogin); }
void LoginScreens::OnRegisterNameInputValueChanged(const std::string&) { ToUpperCase(*UsernameRegister); }
void LoginScreens::OnRegisterEmailInputValueChanged(const std::string&) { ToUpperCase(*EmailRegister); }
void LoginScreens::OnRecoverEmailInputValueChanged(const std::string&) { ToUpperCase(*EmailRecover); }

Ref<SceneObject> LoginScreens::Selection() const { return eventSystem->currentSelected(); }
void LoginScreens::Select(Ref<SceneObject> control) const { eventSystem->SetSelected(control); }

bool LoginScreens::BlockLoginScreenPopUp() { return !PrefsX::GetBool(BLOCK_LOGIN_SCREEN_POP_UP); }

void LoginScreens::UpdateMenuButtonAvaliability() {
  // A signed-in player gets the panel in any case; a signed-out one needs world authority with no
  // client present.
  const bool isAlone = NetworkBigBoss::HasWorldAuth() && !NetworkBigBoss::IsClientPresent();
  Menu::Inst()->cloudSavePanel->object()->SetActive(PlayfabManager::IsUserSignedIn() || isAlone);
}

ROUTINE(LoginScreens::ShowLoginScreen_).Slots("targetDepth");
Routine::Steps LoginScreens::ShowLoginScreen_(SkeinValueRef<int> targetDepth) {
  _ssoLoginPanel->SetActive(UseAccountLinking);
  SetupLoginNavigation(UseAccountLinking);
  ShowLogin();
  // The depth before the raise is recorded, so the first wait is already met: recorded 1, now 2. A
  // player who is already verified goes straight on to the save check, while another has 2
  // recorded and the login panel shown afresh.
  int recorded = targetDepth->value();
  targetDepth->setValue(recorded + 1);

  const Ref<PlayfabManager> cloud = PlayfabManager::Inst();
  while (true) {
    co_yield UntilDepthLeaves(targetDepth, recorded);
    DisableActiveInputField();
    // This must come before the depth check. A successful login also closes the panel and brings
    // the depth to 1, and would otherwise be taken for the player leaving.
    if (cloud->isVerified()) break;
    recorded = targetDepth->value();
    if (recorded <= MainPanelDepth) {
      CloseAllLoginScreens();
      co_return;
    }
    // Back at 2, whatever lay above has closed and the login panel is rebuilt. At a greater depth,
    // the method that raised it has already shown its panel.
    if (recorded == FirstPanelDepth) ShowLogin();
  }

  co_yield cloud->tryCheckSaves->Call();
  if (cloud->tryCheckSaves->peekReturnValue() == PlayfabManager::PlayfabSavesResult::FailedInfo) {
    // CloseAllLoginScreens would hide the message too, so on this path the other panels are closed
    // around it.
    CloseAllExcept(Error, FirstFocusError);
    targetDepth->setValue(MainPanelDepth);
    // No panel is left to release the run after this message.
    HoldGame(false);
  } else {
    CloseAllLoginScreens();
  }
}

ROUTINE(LoginScreens::ShowLogoutScreen_).Slots("targetDepth");
Routine::Steps LoginScreens::ShowLogoutScreen_(SkeinValueRef<int> targetDepth) {
  RaiseDepth();
  CloseAllExcept(Logout, FirstFocusLogout);
  LogoutUsernameText->text = Utf8::ToUpper(PlayfabManager::Inst()->PlayfabUsername);
  RefreshPlatformLinkObjects();

  // The depth is read anew for each wait. Opening the unlink window, 2 to 3, changes nothing here;
  // closing it, 3 to 2, shows the signed-in panel alone; going on to 1 ends the loop.
  do {
    co_yield UntilDepthLeaves(targetDepth, targetDepth->value());
    DisableActiveInputField();
    if (targetDepth->value() == FirstPanelDepth) CloseAllExcept(Logout, FirstFocusLogout);
  } while (targetDepth->value() >= FirstPanelDepth);

  CloseAllLoginScreens();
  // The player may have logged out while the panel was open, which can change whether the button
  // shows.
  UpdateMenuButtonAvaliability();
}

void LoginScreens::ShowLogin() {
  const std::string username = PrefsX::GetSecureString(PlayfabManager::PERSISTENT_LOGIN_2);
  const std::string password = PrefsX::GetSecureString(PlayfabManager::PERSISTENT_LOGIN_4);
  // Both stored values are needed, or the fields keep their text. As this runs on each return to
  // depth 2, stored values replace what was typed before.
  if (!username.empty() && !password.empty()) {
    EmailLogin->text = username;
    PasswordLogin->text = password;
  }
  PrefsX::SetBool(BLOCK_LOGIN_SCREEN_POP_UP, true);
  HoldGame(true);
  CloseAllExcept(Login, FirstFocusLogin);
  if (animator) animator->SetTrigger("PopUp");

  // On an iPhone this replaces the state that the routine gave the panel at its start: being
  // signed in by either of the two checks shows it.
  if (Device::platform() == RuntimePlatform::IPhone) {
    _ssoLoginPanel->SetActive(Engagement::Inst()->IsUserSignedIn() || SocialPlatform::Inst().localUser.authenticated);
  }
}

void LoginScreens::ShowLicense() {
  RaiseDepth();
  CloseAllExcept(License, FirstFocusLicense);
  previousFocusElement = Selection();
  Select(FirstFocusLicense);
}

void LoginScreens::OnLicenseAcceptClick() {
  // The licence gives up its level first and the register panel takes it, 3 to 2 to 3, so going
  // back from registration leads to the login panel and not to the licence.
  Menu::Inst()->HideOne();
  ShowRegister();
}

void LoginScreens::OnButtonOpenPrivacyPolicy() { Util::OpenUrl(Util::PrivacyPolicyUrl()); }

void LoginScreens::ShowRegister() {
  RaiseDepth();
  CloseAllExcept(Register, FirstFocusRegister);
  _linkPlatformPanel->SetActive(UseAccountLinking);
  // A toggle left on while its panel is hidden would send OnRegisterClick to the link
  // confirmation.
  if (!UseAccountLinking) PlatformSpecificToggle->isOn = false;
  SetupRegisterNavigation(UseAccountLinking);
}

void LoginScreens::ShowRecover() {
  RaiseDepth();
  CloseAllExcept(Recover, FirstFocusRecover);
}

void LoginScreens::OnLinkAccountDenied() {
  ConfirmAccountLink->SetActive(false);
  GoBack();
}

void LoginScreens::OnUnlinkAccountButtonPressed() {
  OpenWindow(UnlinkConfirmationWindow, UnlinkConfirmationWindowFirstFocus);
  const bool isPlayStation = Device::platform() == RuntimePlatform::PS4;
  ShowInMenuFont(*UnlinkConfirmationWindowText, isPlayStation ? PSN_CONFIRM_UNLINK_ACCOUNT : CONFIRM_UNLINK_ACCOUNT);
}

// The message opens one level above what is showing, so the panel below keeps its contents: over
// registration at 3 it takes 4, and OK returns to 3.
void LoginScreens::ShowError(const std::string& key) {
  ResendButton->SetActive(false);
  ShowInMenuFont(*ErrorMessage, key);
  OpenWindow(Error, FirstFocusError);
}

void LoginScreens::OnErrorOkClick() {
  // The window is turned off by hand, because the routines hide panels only on reaching depth 2 or
  // leaving the screens.
  Error->SetActive(false);
  ResendButton->SetActive(false);
  GoBack();
}

void LoginScreens::OnContinueClick() { Menu::Inst()->HideOne(); }

void LoginScreens::GoBack() {
  Menu::Inst()->HideOne();
  Select(previousFocusElement);
}

void LoginScreens::HidePanels() {
  for (const Ref<SceneObject>& panel :
       {Login, Logout, Register, Recover, License, Error, ConfirmAccountLink, UnlinkConfirmationWindow}) {
    panel->SetActive(false);
  }
}

// previousFocusElement changes with each move, while initialFocusElement keeps the selection from
// before the first panel until CloseAllLoginScreens clears it.
void LoginScreens::MoveFocus(Ref<SceneObject> focus) {
  previousFocusElement = Selection();
  if (!initialFocusElement) initialFocusElement = previousFocusElement;
  Select(focus);
}

void LoginScreens::OpenWindow(Ref<SceneObject> window, Ref<SceneObject> focus) {
  RaiseDepth();
  window->SetActive(true);
  MoveFocus(focus);
}

// Unlike OpenWindow, this leaves the depth alone. A method that opens a new level calls RaiseDepth
// itself beforehand.
void LoginScreens::CloseAllExcept(Ref<SceneObject> panel, Ref<SceneObject> focus) {
  HidePanels();
  panel->SetActive(true);
  MoveFocus(focus);
}

void LoginScreens::CloseAllLoginScreens() {
  Menu::Inst()->setInteractable(true);
  HoldGame(false);
  HidePanels();
  // The focus goes back before both references are cleared; the next screen to open then records a
  // new starting point.
  Select(initialFocusElement);
  initialFocusElement = previousFocusElement = nullptr;
}

void LoginScreens::RefreshPlatformLinkObjects() {
  const std::string& linkedUser = PlayfabManager::Inst()->PlatformUsername;
  // An empty platform name means that no link exists. It decides which one of the two buttons is
  // active, and the navigation is set to that same button.
  const bool linked = !linkedUser.empty();
  _platformSpecificUsernamePanel->SetActive(UseAccountLinking);
  SetupLogoutNavigation(UseAccountLinking, linked);
  PlatformLinkAccountButton->interactable = PlatformUnlinkAccountButton->interactable = UseAccountLinking;
  PlatformLinkAccountButton->object()->SetActive(!linked);
  PlatformUnlinkAccountButton->object()->SetActive(linked);
  PlatformAccountUsernameText->text = Utf8::ToUpper(linkedUser);
}

// Without the platform panel, the skip button wraps round to the login fields, up to the password
// and down to the name, so the focus is not sent to a hidden button.
void LoginScreens::SetupLoginNavigation(bool isSsoPanelActive) {
  _skipLoginButton->navigation.selectOnUp = isSsoPanelActive ? _loginWithPlatformButton : _loginPasswordButton;
  _skipLoginButton->navigation.selectOnDown = isSsoPanelActive ? _loginWithPlatformButton : _loginEmailButton;
}

void LoginScreens::SetupRegisterNavigation(bool isSsoPanelActive) {
  _registerConfirmPasswordButton->navigation.selectOnDown =
      isSsoPanelActive ? Ref<Selectable>(PlatformSpecificToggle) : Ref<Selectable>(_registerButton);
}

// With linking on, the visible link button sits between back and sign-out; with it off, those two
// point at each other.
void LoginScreens::SetupLogoutNavigation(bool isSsoActive, bool isSsoLinked) {
  const Ref<Button> linkButton = isSsoLinked ? PlatformUnlinkAccountButton : PlatformLinkAccountButton;
  _logoutBackButton->navigation.selectOnDown = isSsoActive ? linkButton : _logoutSignOutButton;
  _logoutSignOutButton->navigation.selectOnUp = isSsoActive ? linkButton : _logoutBackButton;
}

void LoginScreens::OnUpdate() {
  if (!eventSystem) return;
  for (int id = 0; id < Input::PlayerCount; ++id) {
    const InputPlayer& player = Input::GetPlayer(id);
    // Steering while nothing is selected, as after a click beside the controls, brings the focus
    // back to a panel.
    if (IsSteeringWithKeys(player) && !Selection()) {
      RestoreLostFocus();
    } else if (player.GetButtonDown(InputActionIds::Cancel)) {
      DisableActiveInputField();
    }
  }
  // It stays the active field, closed.
  if (IsFieldOpen() && !activeInputField->RedirectInputField->isSelected()) activeInputField->Disable();
}

// Enable makes the field interactable and Disable reverses it, so a field that was closed but is
// still the active one does not get closed again each frame.
bool LoginScreens::IsFieldOpen() const {
  return activeInputField && activeInputField->RedirectInputField->interactable;
}

void LoginScreens::RestoreLostFocus() {
  const Ref<SaveResolve> resolve = SaveResolve::Init;
  // Several panels can be active together, since OpenWindow leaves the one below showing. The
  // first active entry wins: with an error over registration, the focus goes to the error. With
  // none active, nothing is selected.
  const std::pair<Ref<SceneObject>, Ref<SceneObject>> topmostFirst[] = {
      {Error, FirstFocusError},
      {ConfirmAccountLink, FirstFocusConfirmAccountLink},
      {UnlinkConfirmationWindow, UnlinkConfirmationWindowFirstFocus},
      {resolve->VersionResolveScreen, resolve->VersionFirstFocusElement},
      {resolve->SaveResolveScreen, resolve->SaveFirstFocusElement},
      {Register, FirstFocusRegister},
      {Recover, FirstFocusRecover},
      {License, FirstFocusLicense},
      {Logout, FirstFocusLogout},
      {Login, FirstFocusLogin}};
  for (const auto& [panel, focus] : topmostFirst) {
    if (panel->activeInHierarchy()) return Select(focus);
  }
}

/// The field buttons call this, whether they are clicked or submitted.
void LoginScreens::TryOpenKeyboard() {
  // The selection is read before the old field closes, because Disable may select that field's
  // button instead.
  const Ref<SceneObject> selected = Selection();
  DisableActiveInputField();
  activeInputField = selected ? selected->GetComponent<InputFieldButton>() : nullptr;
  if (activeInputField) activeInputField->Enable();
}

void LoginScreens::DisableActiveInputField() {
  // The reference is emptied before Disable runs, so a call that arrives during it, or a second
  // one after it, finds no field and does nothing.
  if (const Ref<InputFieldButton> field = std::exchange(activeInputField, nullptr)) field->Disable();
}

void LoginScreens::UpdateActiveInputFieldText(const std::string& text, bool updateText) {
  if (!activeInputField) return;
  // The text is set before the field closes, because Disable copies it onto the button. With
  // updateText false the field keeps what it had.
  if (updateText) activeInputField->RedirectInputField->text = text;
  DisableActiveInputField();
  // Disable hands the focus to the button if the field held it, which gives the search for the
  // next control down its starting point. With no selection, or nothing below, the focus stays.
  const Ref<Selectable> control = Selection() ? Selection()->GetComponent<Selectable>() : nullptr;
  if (const Ref<Selectable> below = control ? control->FindSelectable(MoveDirection::Down) : nullptr) below->Select();
}

void LoginScreens::SetFocusOnInputField() {
  // The field is checked when the delayed call runs, as it may have been closed in the meantime.
  CallAfter(0.f, [this] {
    if (activeInputField) activeInputField->RedirectInputField->MoveTextEnd();
  });
}
