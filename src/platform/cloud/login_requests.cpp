// What the login screens ask of the cloud service, and which message each answer gives.

#include "engine/canvas/input_field.h"
#include "engine/canvas/toggle.h"
#include "platform/cloud/login_screens.h"
#include "platform/cloud/playfab_manager.h"
#include "routine/routine.h"
#include "ui/menu/menu.h"

using enum PlayFabErrorCode;

namespace {

using Keys = LoginScreens;

PlayfabManager& Cloud() { return *PlayfabManager::Inst(); }
void SetBusy(bool busy) { Menu::Inst()->SetLoadingPanel(busy); }

// InvalidParams does not come through here: RegisterAccount sends it to HandleInvalidParamsError,
// which can name the field. A code with no case of its own reads as a connection problem.
const char* RegistrationMessage(PlayFabErrorCode code) {
  switch (code) {
    case InvalidEmailAddress:
    case EmailAddressNotAvailable: return Keys::PLAYFAB_EMAIL_NOT_AVAILABLE;
    case InvalidUsername: return Keys::PLAYFAB_USERNAME_WRONG_FORM_REGISTER;
    case InvalidPassword: return Keys::PLAYFAB_PASSWORD_WRONG_FORM;
    case UsernameNotAvailable:
    case NameNotAvailable: return Keys::PLAYFAB_USERNAME_NOT_AVAILABLE;
    case ProfaneDisplayName: return Keys::PLAYFAB_PROFANITIES_NOT_ALLOWED;
    default: return Keys::NO_INTERNET_CONNECTION;
  }
}

const char* RecoveryMessage(PlayFabErrorCode code) {
  switch (code) {
    case AccountNotFound:
    case NoContactEmailAddressFound: return Keys::PLAYFAB_RECOVER_ACCOUNT_NOT_FOUND_ERROR;
    case InvalidEmailAddress: return Keys::PLAYFAB_RECOVER_INVALID_ACCOUNT_ERROR;
    case EmailRecipientBlacklisted: return Keys::PLAYFAB_RECOVER_BLACKLISTED_ERROR;
    default: return Keys::NO_INTERNET_CONNECTION;
  }
}

}  // namespace

// The failure end of platform login, linking and unlinking, which each put the loading panel up.
// NsaIDBanned opens no message but is logged like the rest.
void LoginScreens::DisplayError(const PlayFabError& error) {
  SetBusy(false);
  if (error.code != NsaIDBanned) ShowError(error.code);
  Log::Error("{0}", error);
}

// One message at most is shown, in the order name, address, password. If both the name and the
// password are refused, the player reads about the name first.
void LoginScreens::HandleInvalidParamsError(const PlayFabError& error) {
  if (error.details.contains(PlayfabManager::PLAYFAB_USER_ERROR_KEY)) {
    ShowError(PLAYFAB_USERNAME_WRONG_FORM_REGISTER);
  } else if (error.details.contains(PlayfabManager::PLAYFAB_EMAIL_ERROR_KEY)) {
    ShowError(PLAYFAB_EMAIL_WRONG_FORM);
  } else if (error.details.contains(PlayfabManager::PLAYFAB_PASSWORD_ERROR_KEY)) {
    ShowError(PLAYFAB_PASSWORD_WRONG_FORM);
  }
}

/// What was typed is tried as a user name first, and then as an e-mail address.
void LoginScreens::OnLoginClick() {
  // The answer comes after this method has returned, so the callback holds copies. The second
  // attempt then sends the same text even if the fields have changed meanwhile.
  const std::string user = EmailLogin->text;
  const std::string password = PasswordLogin->text;
  if (user.empty() || password.empty()) return ShowError(INVALID_DATA_EMPTY_FIELDS_LOGIN);

  SetBusy(true);
  Cloud().UsernameLogin(
      user, password, [this] { FinishLogin(); },
      [=, this](const PlayFabError& error) {
        // These two codes lead to the attempt by address. InvalidUsernameOrPassword does not: it
        // is reported at once, without a second request.
        if (error.code == InvalidParams || error.code == AccountNotFound) {
          LoginByEmail(user, password);
          return SetBusy(false);
        }
        SetBusy(false);
        if (error.code == NsaIDBanned) return;
        ShowError(error.code == InvalidUsernameOrPassword ? PLAYFAB_WRONG_USERNAME_PASSWORD : NO_INTERNET_CONNECTION);
      });
}

void LoginScreens::LoginByEmail(const std::string& email, const std::string& password) {
  Cloud().EmailLogin(
      email, password, [this] { FinishEmailLogin(); },
      [this](const PlayFabError& error) {
        SetBusy(false);
        if (error.code == NsaIDBanned) return;
        // Three codes share one message, which leaves open whether the address or the password was
        // wrong.
        const bool isWrong =
            error.code == InvalidParams || error.code == AccountNotFound || error.code == InvalidEmailOrPassword;
        ShowError(isWrong ? PLAYFAB_WRONG_USERNAME_PASSWORD : NO_INTERNET_CONNECTION);
      });
}

/// Closing the panel has its routine run the save check.
void LoginScreens::FinishLogin() {
  SetBusy(false);
  // An unverified account returns before HideOne, so the login panel stays open beneath the
  // message.
  if (!Cloud().AccountVerified) return ShowVerificationPending();
  Menu::Inst()->HideOne();
  Cloud().UpdateSessionId();
  Menu::Inst()->showMainPanel->SetArg2(Menu::MainButtonPress::Login);
}

void LoginScreens::FinishEmailLogin() {
  SetBusy(false);
  if (!Cloud().AccountVerified) return ShowVerificationPending();
  Menu::Inst()->HideOne();
  // This device now holds the account's saves, whichever name the player logged in with.
  Cloud().UpdateSessionId();
  showLoginScreen->Trigger();
}

void LoginScreens::ShowVerificationPending() {
  ShowError(PLAYFAB_ACCOUNT_VERIFICATION_PENDING);
  // This has to follow ShowError, which turns the button off for each message it opens.
  ResendButton->SetActive(true);
}

void LoginScreens::OnPlatformSpecificLoginClick() {
  SetBusy(true);
  const auto loggedIn = [](const CloudLogin& login) {
    Cloud().OnPlatformSpecificLoginSucess(login);
    SetBusy(false);
    Menu::Inst()->UpdateMenuStatus();
    Menu::Inst()->HideOne();
    Cloud().UpdateSessionId();
  };
  Cloud().PlatformSpecificLogin(loggedIn, std::bind_front(&LoginScreens::DisplayError, this));
}

void LoginScreens::OnRegisterClick() {
  // With the toggle on, nothing is sent yet: the confirmation panel opens, and
  // OnLinkAccountConfirmed carries on from there.
  PlatformSpecificToggle->isOn ? OnLinkAccountButtonPressed() : RegisterAccount();
}

// One confirmation serves two routes. A player who is logged in is linked straight away; otherwise
// the account is registered first, and FinishRegistration links it if the toggle is still on.
void LoginScreens::OnLinkAccountConfirmed() {
  Menu::Inst()->HideOne();
  ConfirmAccountLink->SetActive(false);
  Cloud().LoggedIn ? LinkPlatformAccount() : RegisterAccount();
}

void LoginScreens::RegisterAccount() {
  const std::string email = EmailRegister->text;
  const std::string password = Password1Register->text;
  const char* refusal = nullptr;
  // Empty fields are checked before the mismatch. A password with nothing in the repeat field is
  // therefore reported as empty, not as different. Neither refusal sends a request.
  if (UsernameRegister->text.empty() || email.empty() || password.empty() || Password2Register->text.empty()) {
    refusal = INVALID_DATA_EMPTY_FIELDS_REGISTER;
  } else if (password != Password2Register->text) {
    refusal = INVALID_DATA_PASSWORDS_MISMATCH_REGISTER;
  }
  if (refusal) {
    ConfirmAccountLink->SetActive(false);
    return ShowError(refusal);
  }

  SetBusy(true);
  // The address is captured by value because FinishRegistration needs it after this local is gone.
  Cloud().RegisterAccount(
      UsernameRegister->text, email, password, [=, this] { FinishRegistration(email); },
      [this](const PlayFabError& error) {
        SetBusy(false);
        error.code == InvalidParams ? HandleInvalidParamsError(error) : ShowError(RegistrationMessage(error.code));
      });
}

// The account exists by now, and its contact address goes out as a second request. With the toggle
// on, linking follows as a third while the loading panel stays up.
void LoginScreens::FinishRegistration(const std::string& email) {
  const auto mailSent = [this] {
    if (PlatformSpecificToggle->isOn) return LinkPlatformAccount();
    SetBusy(false);
    // The register panel gives up its level before the message opens, so that closing the message
    // leads to the login panel.
    Menu::Inst()->HideOne();
    ShowError(PLAYFAB_ACCOUNT_VERIFICATION_PENDING);
  };
  Cloud().AddContactEmail(email, mailSent, [this](const PlayFabError&) {
    SetBusy(false);
    ShowError(NO_INTERNET_CONNECTION);
  });
}

// Two requests in a row: the account info is fetched again after linking, and FinishLinkChange
// runs when both have succeeded. Either failure ends in DisplayError.
void LoginScreens::LinkPlatformAccount() {
  SetBusy(true);
  const OnCloudError failed = std::bind_front(&LoginScreens::DisplayError, this);
  // A false report from within std::function's copy. NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
  Cloud().PlatformAccountLinking(
      [=, this] { Cloud().GetAccountInfo([this](const CloudAccountInfo&) { FinishLinkChange(); }, failed); }, failed);
  // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
}

void LoginScreens::OnCallUnlinkAccount() {
  Menu::Inst()->HideOne();
  SetBusy(true);
  const auto unlinked = [this] {
    Log::Info("Unlink was successful");
    FinishLinkChange();
  };
  Cloud().UnlinkPlayfabAccount(unlinked, std::bind_front(&LoginScreens::DisplayError, this));
}

// Closes the panel from which the change was begun. Unlinking, for example, starts with the
// signed-in panel at depth 2 and its confirmation at 3; confirming leaves 2, and the HideOne here
// leaves 1, which ends ShowLogoutScreen_.
void LoginScreens::FinishLinkChange() {
  SetBusy(false);
  Menu::Inst()->UpdateMenuStatus();
  RefreshPlatformLinkObjects();
  Menu::Inst()->HideOne();
}

void LoginScreens::OnRecoverClick() {
  if (EmailRecover->text.empty()) return ShowError(INVALID_DATA_EMPTY_FIELDS_LOGIN);
  SetBusy(true);
  const auto mailSent = [] {
    SetBusy(false);
    Menu::Inst()->HideOne();
  };
  Cloud().RecoverAccount(EmailRecover->text, mailSent, [this](const PlayFabError& error) {
    SetBusy(false);
    error.code == InvalidParams ? HandleInvalidParamsError(error) : ShowError(RecoveryMessage(error.code));
  });
}

void LoginScreens::OnLogoutClick() {
  Cloud().Logout(true);
  Menu::Inst()->UpdateMenuStatus();
  // Going from depth 2 to 1 ends ShowLogoutScreen_, which then hides the panels and returns the
  // focus.
  Menu::Inst()->HideOne();
}

void LoginScreens::OnResendClick() {
  // This check stands before SetBusy, so an early return leaves no loading panel behind.
  if (Cloud().PlayfabEmail.empty()) return Log::Error("[RESEND EMAIL] Playfab email account is empty");
  SetBusy(true);
  const auto close = [this] {
    SetBusy(false);
    OnErrorOkClick();
  };
  Cloud().AddContactEmail(Cloud().PlayfabEmail, close, [=, this](const PlayFabError&) {
    // The old message is closed before the new one opens. In the other order, close would hide the
    // new message at once.
    close();
    ShowError(NO_INTERNET_CONNECTION);
  });
}
