// The account: registering, logging in and out, and the marker that keeps two devices from writing the same saves.

#include "engine/os/device.h"
#include "engine/os/preferences.h"
#include "platform/cloud/cloud_service.h"
#include "platform/cloud/playfab_manager.h"
#include "routine/routine.h"
#include "saves/prefs_x.h"

namespace {

constexpr float AutoLoginSeconds = 5.f;
constexpr const char* LOGIN_TYPE_KEY = "PlayfabPersistentType";
constexpr const char* LOGIN_TYPE_EMAIL = "Email";

}  // namespace

ROUTINE(PlayfabManager::TryAutoLogin_).Slots("error");
Routine::Steps PlayfabManager::TryAutoLogin_(std::optional<PlayFabError>& error,
                                             Routine::Return<PlayFabLoginResult>& result) {
  // Each try has its own reply, since the first may still answer during the second.
  const auto keepingError = [this](const CloudReply<>& reply) {
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): a false report from within std::function's copy
    return [this, onError = reply.OnError()](const PlayFabError& failure) {
      tryAutoLogin->SetArg0(failure);
      onError(failure);
    };
  };
  CloudReply<> reply;

  if (PrefsX::GetBool(LOGGED_IN_USING_PLATFORM)) {
    PlatformSpecificLogin(
        [this, done = reply.OnSuccess()](const CloudLogin& login) {
          OnPlatformSpecificLoginSucess(login);
          done();
        },
        [keep = keepingError(reply)](const PlayFabError& failure) {
          Log::Error("{0}", failure.message);
          keep(failure);
        });
    co_yield reply.Within(AutoLoginSeconds);
  }

  if (!LoggedIn && PrefsX::HasKey(PERSISTENT_LOGIN_2) && PrefsX::HasKey(PERSISTENT_LOGIN_4)) {
    reply = {};
    UsernameLogin(PrefsX::GetSecureString(PERSISTENT_LOGIN_2), PrefsX::GetSecureString(PERSISTENT_LOGIN_4),
                  reply.OnSuccess(), keepingError(reply));
    co_yield reply.Within(AutoLoginSeconds);
  }

  if (error || !reply.arrived()) co_yield result = PlayFabLoginResult::GenericError;
  Log::Info("Argument is null");
  if (!isVerified()) {
    Log::Error("Email is not verified");
    co_yield result = PlayFabLoginResult::EmailNotVerified;
  }
  Log::Info("Is logged in and verified");
  result = PlayFabLoginResult::Success;
  UpdateSessionId();
  co_yield tryCheckSaves->Call();
}

void PlayfabManager::RegisterAccount(const std::string& username, const std::string& email, const std::string& password,
                                     OnCloudSuccess<> onSuccess, OnCloudError onError) {
  const auto registered = [onSuccess](const CloudLogin&) {
    if (onSuccess) onSuccess();
  };
  _service->Send("Register", &CloudStore::Register, registered, Logging(onError), username, email, password);
}

void PlayfabManager::RecoverAccount(const std::string& email, OnCloudSuccess<> onSuccess, OnCloudError onError) {
  _service->Send("SendRecoveryEmail", &CloudStore::SendRecoveryEmail, onSuccess, Logging(onError), email);
}

void PlayfabManager::AddContactEmail(const std::string& email, OnCloudSuccess<> onSuccess, OnCloudError onError) {
  _service->Send("SetContactEmail", &CloudStore::SetContactEmail, onSuccess, Logging(onError), email);
}

void PlayfabManager::EmailLogin(const std::string& email, const std::string& password, OnCloudSuccess<> onSuccess,
                                OnCloudError onError) {
  PerformEmailLogin(email, password, onSuccess, onError);
}

void PlayfabManager::UsernameLogin(const std::string& username, const std::string& password, OnCloudSuccess<> onSuccess,
                                   OnCloudError onError) {
  PerformUsernameLogin(username, password, onSuccess, onError);
}

void PlayfabManager::PerformEmailLogin(const std::string& email, const std::string& password,
                                       OnCloudSuccess<> onSuccess, OnCloudError onError) {
  _service->Send("LoginWithEmail", &CloudStore::LoginWithEmail, CompleteLogin(password, onSuccess, onError),
                 Logging(onError), email, password);
}

void PlayfabManager::PerformUsernameLogin(const std::string& username, const std::string& password,
                                          OnCloudSuccess<> onSuccess, OnCloudError onError) {
  _service->Send("LoginWithUsername", &CloudStore::LoginWithUsername, CompleteLogin(password, onSuccess, onError),
                 Logging(onError), username, password);
}

OnCloudSuccess<CloudLogin> PlayfabManager::CompleteLogin(std::string password, OnCloudSuccess<> onSuccess,
                                                         OnCloudError onError) {
  return [=, this](const CloudLogin& login) {
    const auto finish = [=, this](const CloudAccountInfo&) {
      OnLoginSuccess(login, password);
      if (onSuccess) onSuccess();
    };
    GetAccountInfo(finish, onError);
  };
}

void PlayfabManager::GetAccountInfo(OnCloudSuccess<CloudAccountInfo> onSuccess, OnCloudError onError) {
  const auto received = [=, this](const CloudAccountInfo& account) {
    GetPlatformSpecificUsername(account);
    PlayfabUsername = account.username;
    PlayfabEmail = account.email;
    if (onSuccess) onSuccess(account);
  };
  _service->Send("GetAccountInfo", &CloudStore::GetAccountInfo, received, Logging(onError));
}

void PlayfabManager::SetLoginResult(const CloudLogin& login) {
  playfabLoginData = login;
  PlayFabId = login.playerId;
  LoggedIn = true;
  // Changes left from an earlier session could overwrite what another device has saved since.
  ClearTransactions();
}

void PlayfabManager::OnLoginSuccess(const CloudLogin& login, const std::string& password) {
  SetLoginResult(login);
  AccountVerified = login.contactEmailStatus == EmailVerificationStatus::Confirmed;
  if (AccountVerified) {
    PrefsX::SetBool(PERSISTENT_LOGIN_1, true);
    PrefsX::SetSecureString(LOGIN_TYPE_KEY, LOGIN_TYPE_EMAIL);
    PrefsX::SetSecureString(PERSISTENT_LOGIN_2, PlayfabUsername);
    PrefsX::SetSecureString(PERSISTENT_LOGIN_3, PlayfabEmail);
    PrefsX::SetSecureString(PERSISTENT_LOGIN_4, password);
    PrefsX::Save();
  } else if (!login.contactEmailStatus) {
    AddContactEmail(PlayfabEmail);
  }
  Note("Login success");
}

void PlayfabManager::Logout(bool clearCache) {
  playfabLoginData.reset();
  LoggedIn = AccountVerified = false;
  PlatformUsername.clear();
  PlayFabId.clear();
  _service->ForgetAllCredentials();
  if (!clearCache) return;

  PrefsX::SetBool(PERSISTENT_LOGIN_1, false);
  Preferences::SetString(LOGIN_TYPE_KEY, "");
  for (const char* key : {PERSISTENT_LOGIN_2, PERSISTENT_LOGIN_3, PERSISTENT_LOGIN_4}) PrefsX::SetSecureString(key, "");
  PrefsX::SetBool(LOGGED_IN_USING_PLATFORM, false);
  PrefsX::Save();
}

std::string PlayfabManager::DeviceId() { return Device::UniqueId(); }

void PlayfabManager::UpdateSessionId() { UpdateUserData({{CURRENT_SESSION_DEVICE_ID, DeviceId()}}); }

void PlayfabManager::CheckIfSessionIsStillValid(OnCloudSuccess<> success, OnCloudError failed) {
  const auto compare = [=](const CloudUserData& data) {
    const std::string* holder = data.Find(CURRENT_SESSION_DEVICE_ID);
    if (!holder || *holder == DeviceId()) return success();
    failed(
        {PlayFabErrorCode::ExpiredAuthToken, Format("Cloud device id was {0} local id is {1}", *holder, DeviceId())});
  };
  GetUserData({CURRENT_SESSION_DEVICE_ID}, compare, [failed](const PlayFabError& error) {
    Log::Error("{0}", error);
    failed({PlayFabErrorCode::UnknownError, error.ToString()});
  });
}
