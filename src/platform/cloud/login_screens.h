#pragma once

#include "common/scene/singleton_component.h"
#include "platform/cloud/cloud_types.h"
#include "routine/events/skein_value.h"
#include "routine/handles.h"

class Animator;
class Button;
class InputField;
class InputFieldButton;
class InputPlayer;
class Text;
class Toggle;

/// The panels on which the player makes a cloud account, logs in and out, and links the platform's user. They live in
/// the menu's stack of panels: depth 2 is the login or signed-in panel, and whatever opens from there lies above it.
class LoginScreens : public SingletonComponent<LoginScreens> {
 public:
  // Each takes the menu's target depth.
  ISkein<SkeinValueRef<int>> showLoginScreen;
  ISkein<SkeinValueRef<int>> showLogoutScreen;

  void Init();
  /// True until the login panel has been shown once on this device; the menu then opens it unasked.
  static bool BlockLoginScreenPopUp();
  static void UpdateMenuButtonAvaliability();

  /// Opens the message panel with the text of a key, or of a service's error.
  void ShowError(const std::string& key);
  void ShowError(PlayFabErrorCode code) { ShowError("playfab" + EnumName(code)); }
  void DisplayError(const PlayFabError& error);

  // The controls
  void OnContinueClick();
  void OnLoginClick();
  void OnPlatformSpecificLoginClick();
  void ShowLicense();
  void OnLicenseAcceptClick();
  void OnLicenseDeclineClick() { GoBack(); }
  void OnButtonOpenPrivacyPolicy();
  void ShowRegister();
  void OnRegisterClick();
  void OnRegisterBackClick() { OnContinueClick(); }
  void OnLinkAccountButtonPressed() { OpenWindow(ConfirmAccountLink, FirstFocusConfirmAccountLink); }
  void OnLinkAccountConfirmed();
  void OnLinkAccountDenied();
  void ShowRecover();
  void OnRecoverClick();
  void OnRecoverBackClick() { GoBack(); }
  void OnLogoutClick();
  void OnLogoutBackClick() { OnContinueClick(); }
  void OnUnlinkAccountButtonPressed();
  void OnCallUnlinkAccount();
  void CancelUnlinkAccount() { GoBack(); }
  void OnResendClick();
  void OnErrorOkClick();

  // For a platform's own keyboard
  void UpdateActiveInputFieldText(const std::string& text, bool updateText);
  void SetFocusOnInputField();
  void TryOpenKeyboard();

  void OnEnable() override { Init(); }
  void OnUpdate() override;
  void OnDisable() override { DisableActiveInputField(); }

  /// Offers logging in as, and linking, the platform's user.
  bool UseAccountLinking = false;

  Ref<SceneObject> Login;
  Ref<InputField> EmailLogin;  ///< A user name will do too.
  Ref<InputField> PasswordLogin;
  Ref<SceneObject> FirstFocusLogin;

  Ref<SceneObject> Logout;
  Ref<Text> LogoutUsernameText;
  Ref<SceneObject> FirstFocusLogout;
  Ref<Button> PlatformLinkAccountButton;
  Ref<Button> PlatformUnlinkAccountButton;
  Ref<Text> PlatformAccountUsernameText;

  Ref<SceneObject> UnlinkConfirmationWindow;
  Ref<Text> UnlinkConfirmationWindowText;
  Ref<SceneObject> UnlinkConfirmationWindowFirstFocus;

  Ref<SceneObject> Register;
  Ref<InputField> UsernameRegister;
  Ref<InputField> EmailRegister;
  Ref<InputField> Password1Register;
  Ref<InputField> Password2Register;
  Ref<Toggle> PlatformSpecificToggle;
  Ref<SceneObject> FirstFocusRegister;

  Ref<SceneObject> ConfirmAccountLink;
  Ref<SceneObject> FirstFocusConfirmAccountLink;

  Ref<SceneObject> Recover;
  Ref<InputField> EmailRecover;
  Ref<SceneObject> FirstFocusRecover;

  Ref<SceneObject> License;
  Ref<SceneObject> FirstFocusLicense;

  Ref<SceneObject> Error;
  Ref<Text> ErrorMessage;
  Ref<SceneObject> ResendButton;
  Ref<SceneObject> FirstFocusError;

 private:
  REFLECTED

  // The panels and the focus: login_screens.cpp
  Routine::Steps ShowLoginScreen_(SkeinValueRef<int> targetDepth);
  Routine::Steps ShowLogoutScreen_(SkeinValueRef<int> targetDepth);
  void ShowLogin();
  void HidePanels();
  void CloseAllExcept(Ref<SceneObject> panel, Ref<SceneObject> focus);
  void CloseAllLoginScreens();
  /// Opens a panel one level up, over the one that is showing.
  void OpenWindow(Ref<SceneObject> window, Ref<SceneObject> focus);
  void MoveFocus(Ref<SceneObject> focus);
  void GoBack();
  void RefreshPlatformLinkObjects();
  void SetupLoginNavigation(bool isSsoPanelActive);
  void SetupRegisterNavigation(bool isSsoPanelActive);
  void SetupLogoutNavigation(bool isSsoActive, bool isSsoLinked);
  void RestoreLostFocus();
  void DisableActiveInputField();

  // The requests: login_requests.cpp
  void LoginByEmail(const std::string& email, const std::string& password);
  void FinishLogin();
  void RegisterAccount();
  void FinishRegistration(const std::string& email);
  void LinkPlatformAccount();
  void FinishLinkChange();
  void HandleInvalidParamsError(const PlayFabError& error);

  Ref<SceneObject> _ssoLoginPanel;
  Ref<Button> _loginWithPlatformButton;
  Ref<Button> _skipLoginButton;
  Ref<Button> _loginEmailButton;
  Ref<Button> _loginPasswordButton;
  Ref<SceneObject> _platformSpecificUsernamePanel;
  Ref<Button> _logoutBackButton;
  Ref<Button> _logoutSignOutButton;
  Ref<SceneObject> _linkPlatformPanel;
  Ref<Button> _registerConfirmPasswordButton;
  Ref<Button> _registerButton;

  Ref<Animator> _animator;
  Ref<SceneObject> _initialFocusElement;   ///< Selected again when all panels have closed.
  Ref<SceneObject> _previousFocusElement;  ///< Selected again when the top one closes.
  Ref<InputFieldButton> _activeInputField;
};
