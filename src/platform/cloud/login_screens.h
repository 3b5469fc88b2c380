#pragma once

#include "common/scene/singleton_component.h"
#include "platform/cloud/cloud_types.h"
#include "routine/events/skein_value.h"
#include "routine/handles.h"

class Animator;
class Button;
class Canvas;
class EventSystem;
class InputField;
class InputFieldButton;
class InputPlayer;
class Text;
class Toggle;

/// The panels on which the player makes a cloud account, logs in and out, and links the platform's user. They live in
/// the menu's stack of panels: depth 2 is the login or signed-in panel, and whatever opens from there lies above it.
class LoginScreens : public SingletonComponent<LoginScreens> {
 public:
  // Keys of the texts that the screens show
  static constexpr const char* INVALID_DATA_EMPTY_FIELDS_LOGIN = "loginErrorInvalidDataEmptyFields";
  static constexpr const char* INVALID_DATA_EMPTY_FIELDS_REGISTER = "registerErrorInvalidDataEmptyFields";
  static constexpr const char* INVALID_DATA_PASSWORDS_MISMATCH_REGISTER = "registerErrorPasswordsMismatch";
  static constexpr const char* PLAYFAB_ACCOUNT_VERIFICATION_PENDING = "playfabAccountVerificationPending";
  static constexpr const char* PLAYFAB_WRONG_USERNAME_PASSWORD = "playfabWrongUsernameOrPassword";
  static constexpr const char* PLAYFAB_USERNAME_WRONG_FORM_REGISTER = "playfabUsernameWrongFormRegister";
  static constexpr const char* PLAYFAB_USERNAME_NOT_AVAILABLE = "playfabUsernameNotAvailable";
  static constexpr const char* PLAYFAB_EMAIL_WRONG_FORM = "playfabEmailWrongForm";
  static constexpr const char* PLAYFAB_EMAIL_NOT_AVAILABLE = "playfabEmailNotAvailable";
  static constexpr const char* PLAYFAB_PASSWORD_WRONG_FORM = "playfabPasswordWrongForm";
  static constexpr const char* NO_INTERNET_CONNECTION = "checkInternetConnection";
  static constexpr const char* PLAYFAB_RECOVER_INVALID_ACCOUNT_ERROR = "playfabRecoverInvalidAccount";
  static constexpr const char* PLAYFAB_RECOVER_BLACKLISTED_ERROR = "playfabRecoverBlacklisted";
  static constexpr const char* PLAYFAB_RECOVER_ACCOUNT_NOT_FOUND_ERROR = "playfabRecoverAccountNotFound";
  static constexpr const char* PLAYFAB_PROFANITIES_NOT_ALLOWED = "playfabProfanitiesNotAllowed";
  static constexpr const char* CONFIRM_UNLINK_ACCOUNT = "playfabAccountDelinkWarning";
  static constexpr const char* PSN_CONFIRM_UNLINK_ACCOUNT = "playfabAccountDelinkWarningPSN";
  /// What the cloud save check shows when it fails.
  static constexpr const char* PLAYFAB_SOMETHING_WENT_WRONG = "playfabSomethingWentWrong";
  /// A service's error is shown by the key made of this and the error's name.
  static constexpr const char* PLAYFAB_PREFIX = "playfab";
  // Keys of the language table that the screens do not show by name
  static constexpr const char* PLAYFAB_USER_LOGGED_IN = "playfabCloudSavesEnabled";
  static constexpr const char* PLAYFAB_USER_LOGGED_OUT = "playfabCloudSavesDisabled";
  static constexpr const char* PLAYFAB_ACCOUNT_BANNED_ERROR = "playfabAccountBanned";
  static constexpr const char* PLAYFAB_ACCOUNT_DELETED_ERROR = "playfabAccountDeleted";
  static constexpr const char* PLAYFAB_ACCOUNT_NOT_FOUND_ERROR = "playfabAccountNotFound";
  static constexpr const char* PLAYFAB_TITLE_API_CALLS_DISABLED_ERROR = "playfabApiCallsDisabled";
  static constexpr const char* PLAYFAB_INVALID_CONTENT_TYPE_ERROR = "playfabInvalidContentType";
  static constexpr const char* PLAYFAB_INVALID_PARAMS_ERROR = "playfabInvalidParams";
  static constexpr const char* PLAYFAB_INVALID_REQUEST_ERROR = "playfabInvalidRequest";
  static constexpr const char* PLAYFAB_INVALID_TITLE_ID = "playfabInvalidTitleId";
  static constexpr const char* PLAYFAB_SESSION_NOT_AUTHENTICATED = "playfabSessionNotAuthenticated";
  static constexpr const char* PLAYFAB_ACCOUNT_NOT_AUTHORIZED = "playfabAccountNotAuthorized";
  static constexpr const char* PLAYFAB_NOT_AUTHORIZED_BY_TITLE = "playfabNotAuthorizedByTitle";
  static constexpr const char* PLAYFAB_PROFILE_DOES_NOT_EXIST = "playfabProfileDoesNotExist";
  static constexpr const char* PLAYFAB_TITLE_DELETED = "playfabTitleDeleted";
  static constexpr const char* PLAYFAB_CLIENT_REQUEST_RATE_EXCEEDED = "playfabRequestRateExceeded";
  static constexpr const char* PLAYFAB_CONCURRENT_REQUEST_RATE_EXCEEDED = "playfabRequestRateExceeded";
  static constexpr const char* PLAYFAB_CONCURRENT_EDIT_RATE_EXCEEDED = "playfabEditRateExceeded";
  static constexpr const char* PLAYFAB_DATA_UPDATE_RATE_EXCEEDED = "playfabDataUpdateRateExceeded";
  static constexpr const char* PLAYFAB_DOWNSTREAM_SERVICE_UNAVAILABLE = "playfabDownstreamServiceUnavailable";
  static constexpr const char* PLAYFAB_INVALID_API_ENDPOINT = "playfabInvalidApiEndpoint";
  static constexpr const char* PLAYFAB_OVER_LIMIT_ERROR = "playfabOverLimit";
  static constexpr const char* PLAYFAB_SERVICE_UNAVAILABLE = "playfabServiceUnavailable";
  static constexpr const char* PLAYFAB_GAME_CENTER_NOT_SIGNED_IN = "playfabGameCenterNotSignedIn";
  static constexpr const char* PLAYFAB_NSA_ID_BANNED = "playfabNsaIDBanned";
  static constexpr const char* PLAYFAB_LINKED_IDENTIFIER_ALREADY_CLAIMED = "playfabLinkedIdentifierAlreadyClaimed";
  static constexpr const char* PLAYFAB_INVALID_STEAM_TICKET = "playfabInvalidSteamTicket";
  /// A device preference: the login panel has been shown on this device.
  static constexpr const char* BLOCK_LOGIN_SCREEN_POP_UP = "BlockLoginScreenPopUp";

  // Each takes the menu's target depth.
  ISkein<SkeinValueRef<int>> showLoginScreen;
  ISkein<SkeinValueRef<int>> showLogoutScreen;

  void Init();
  /// True until the login panel has been shown once on this device; the menu then opens it unasked.
  static bool BlockLoginScreenPopUp();
  static void UpdateMenuButtonAvaliability();

  /// Opens the message panel with the text of a key, or of a service's error.
  void ShowError(const std::string& key);
  void ShowError(PlayFabErrorCode code) { ShowError(PLAYFAB_PREFIX + EnumName(code)); }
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
  void OnLinkAccountButtonPressed() { OpenConfirmationPanel(); }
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

  // The name and address fields show upper case as it is typed.
  void OnLoginNameInputValueChanged(const std::string& text);
  void OnRegisterNameInputValueChanged(const std::string& text);
  void OnRegisterEmailInputValueChanged(const std::string& text);
  void OnRecoverEmailInputValueChanged(const std::string& text);

  void OnEnable() override { Init(); }
  void OnUpdate() override;
  void OnDisable() override { DisableActiveInputField(); }

  Ref<::Canvas> Canvas;
  Ref<EventSystem> eventSystem;           ///< Its selection is where a pad's focus is.
  Ref<SceneObject> initialFocusElement;   ///< Selected again when all panels have closed.
  Ref<SceneObject> previousFocusElement;  ///< Selected again when the top one closes.
  Ref<Animator> animator;
  bool isAnimating = true;
  /// Offers logging in as, and linking, the platform's user.
  bool UseAccountLinking = false;
  Ref<InputFieldButton> activeInputField;  ///< The field open for typing.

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
  void OpenConfirmationPanel() { OpenWindow(ConfirmAccountLink, FirstFocusConfirmAccountLink); }
  static void ToUpperCase(InputField& field);
  bool IsFieldOpen() const;
  Ref<SceneObject> Selection() const;
  void Select(Ref<SceneObject> control) const;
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
  void FinishEmailLogin();
  void ShowVerificationPending();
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
};
