// Logging in as the platform's own user. That never makes an account: the user must have been linked to one first.

#include "engine/os/device.h"
#include "platform/cloud/cloud_service.h"
#include "platform/cloud/playfab_manager.h"
#include "platform/engagement.h"
#include "platform/phones/apple_manager.h"
#include "platform/steam_platform_manager.h"
#include "platform/xbox/xbox_services.h"
#include "saves/prefs_x.h"

namespace {

constexpr const char* Unsupported = "Found no supported platform for Playfab specific platform login";
constexpr const char* PSN_USER_LINKED = "PSNUser";
constexpr const char* PSN_LINK_EXPIRATION_DATE = "PSNLinkExpirationDate";

std::optional<CloudIdentityKind> IdentityKindHere() {
  switch (Device::platform()) {
    case RuntimePlatform::Switch: return CloudIdentityKind::Custom;
    case RuntimePlatform::XboxOne: return CloudIdentityKind::Xbox;
    case RuntimePlatform::PS4: return CloudIdentityKind::Psn;
    case RuntimePlatform::Android: return CloudIdentityKind::Google;
    case RuntimePlatform::IPhone: return CloudIdentityKind::GameCenter;
    default: return std::nullopt;
  }
}

OnCloudError OrIgnore(OnCloudError failed) {
  return failed ? failed : [](const PlayFabError&) {};
}

CloudIdentity SteamIdentity() {
  return {CloudIdentityKind::Steam, SteamPlatformManager::LocalUsername(), SteamPlatformManager::GetSteamAuthTicket()};
}

}  // namespace

void PlayfabManager::PlatformSpecificLogin(OnCloudSuccess<CloudLogin> success, OnCloudError failed) {
  failed = OrIgnore(failed);
  const auto login = [=, this](const CloudIdentity& identity) {
    _service->Send("LoginWithIdentity", &CloudStore::LoginWithIdentity, success, failed, identity);
  };
  switch (Device::platform()) {
    case RuntimePlatform::Switch:
    case RuntimePlatform::PS4: return;
    case RuntimePlatform::XboxOne: return GetXboxIdentity(false, login, failed);
    case RuntimePlatform::Android: return GetAndroidIdentity(false, login, failed);
    case RuntimePlatform::IPhone: return GetGameCenterIdentity(login, failed);
    default: return failed({.message = Unsupported});
  }
}

void PlayfabManager::OnPlatformSpecificLoginSucess(const CloudLogin& login) {
  SetLoginResult(login);
  AccountVerified = true;
  PrefsX::SetBool(LOGGED_IN_USING_PLATFORM, true);
  PrefsX::Save();
  GetAccountInfo(
      [](const CloudAccountInfo& account) {
        Log::Info("Account information retrieved successfully! PLayfab ID: {0}", account.playerId);
      },
      [this](const PlayFabError&) {
        Log::Error("Failed to retrieve user account information. Placeholder will be used.");
        PlayfabUsername = "Anonymous user";
      });
}

void PlayfabManager::PlatformAccountLinking(OnCloudSuccess<> success, OnCloudError failed) {
  failed = OrIgnore(failed);
  const auto link = [=, this](const CloudIdentity& identity) {
    _service->Send("AddLink", &CloudStore::AddLink, success, failed, identity);
  };
  switch (Device::platform()) {
    case RuntimePlatform::Switch: return;
    case RuntimePlatform::XboxOne: return GetXboxIdentity(true, link, failed);
    case RuntimePlatform::PS4: return GetUserData({PSN_USER_LINKED, PSN_LINK_EXPIRATION_DATE}, {}, failed);
    case RuntimePlatform::Android: return GetAndroidIdentity(true, link, failed);
    case RuntimePlatform::IPhone:
      Log::Error("CALLING IPHONE LOGIN WITH GAME CENTER");
      return GetGameCenterIdentity(link, failed);
    default: Log::Error(Unsupported); return failed({PlayFabErrorCode::NotAuthorized});
  }
}

void PlayfabManager::UnlinkPlayfabAccount(OnCloudSuccess<> success, OnCloudError failed) {
  const std::optional<CloudIdentityKind> kind = IdentityKindHere();
  if (!kind) return Log::Error(Unsupported);
  if (Device::platform() == RuntimePlatform::PS4) success = nullptr;
  if (Device::platform() != RuntimePlatform::Switch)
    _service->Send("RemoveLink", &CloudStore::RemoveLink, success, failed, *kind);
  PlatformUsername.clear();
}

void PlayfabManager::LoginWithSteam(OnCloudSuccess<CloudLogin> success, OnCloudError failed) {
  _service->Send("LoginWithIdentity", &CloudStore::LoginWithIdentity, success, failed, SteamIdentity());
}

void PlayfabManager::LinkSteamAccount(OnCloudSuccess<> success, OnCloudError failed) {
  _service->Send("AddLink", &CloudStore::AddLink, success, failed, SteamIdentity());
}

void PlayfabManager::UnlinkSteamAccount(OnCloudSuccess<> success, OnCloudError failed) {
  _service->Send("RemoveLink", &CloudStore::RemoveLink, success, failed, CloudIdentityKind::Steam);
}

bool PlayfabManager::GetPlatformSpecificUsername(const CloudAccountInfo& account) {
  const std::optional<CloudIdentityKind> kind = IdentityKindHere();
  if (!kind || !account.linkedUsers.contains(*kind)) return false;
  PlatformUsername = account.linkedUsers.at(*kind);
  return true;
}

void PlayfabManager::GetXboxIdentity(bool forLinking, OnCloudSuccess<CloudIdentity> success, OnCloudError failed) {
  const std::optional<XboxUser> user = XboxServices::Inst().appCurrentUser();
  if (!user) return failed({.message = "The console has no current user"});
  Log::Info("User value {0} {1}", user->GameDisplayName, user->Id);

  XboxServices::Inst().GetTokenAndSignature(
      user->Id, forLinking ? "POST" : "GET", [=, self = Ref(this)](const XboxOperation& token) {
        if (!self) return;
        if (!token.success()) {
          Log::Error("Error message 0x{0:X8}", token.result);
          return failed({.message = Format("{0:X8}", token.result)});
        }
        if (forLinking && token.data.empty()) return failed({.message = "Token is null"});
        success({CloudIdentityKind::Xbox, user->UID, std::string(AsText(token.data))});
      });
}

void PlayfabManager::GetAndroidIdentity(bool forLinking, OnCloudSuccess<CloudIdentity> success, OnCloudError failed) {
  const std::string userId = SocialPlatform::Inst().localUser.id;
  const auto useCode = [=, self = Ref(this)](const std::string& code) {
    if (!self) return;
    if (!code.empty()) return success({CloudIdentityKind::Google, userId, code});
    Log::Error("Got no server authorisation code for local user {0}", userId);
    failed({.message = "The server authorisation code was empty"});
  };

  SocialPlatform::Inst().Authenticate([=, self = Ref(this)](bool authenticated) {
    if (!self) return;
    if (authenticated) {
      Engagement::Inst()->CatchupToFastSignin(0);
      return SocialPlatform::Inst().GetAnotherServerAuthCode(useCode);
    }
    Log::Error("Could not sign to Google play with local user {0}", userId);
    if (!forLinking && PrefsX::GetBool(LOGGED_IN_USING_PLATFORM)) self->Logout(true);
    failed({.message = "Could not log in with Google play user"});
  });
}

void PlayfabManager::GetGameCenterIdentity(OnCloudSuccess<CloudIdentity> success, OnCloudError failed) {
  using Generator = GameCenterSignatureGenerator;
  const auto refuse = [failed] { failed({PlayFabErrorCode::GameCenterNotSignedIn}); };
  if (!Engagement::Inst()->IsUserSignedIn()) return refuse();

  const auto prove = [success, self = Ref(this)] {
    if (!self) return;
    success({CloudIdentityKind::GameCenter, Generator::GameCenterId,
             Format("{0} {1} {2} {3}", Generator::Signature, Generator::Salt, Generator::Timestamp,
                    Generator::PublicKeyUrl)});
  };
  Generator::Process(prove, refuse);
}
