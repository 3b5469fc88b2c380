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

// Shared by the login, link and unlink switches, for a platform that none of their cases names.
constexpr const char* Unsupported = "Found no supported platform for Playfab specific platform login";
constexpr const char* PSN_USER_LINKED = "PSNUser";
constexpr const char* PSN_LINK_EXPIRATION_DATE = "PSNLinkExpirationDate";

// No case yields the Steam kind, and an unlisted platform yields nothing. The caller must
// therefore test the result before reading it, as GetPlatformSpecificUsername does.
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

// Lets the platform methods call failed without testing it first. An empty handler is swapped for
// one that does nothing.
OnCloudError OrIgnore(OnCloudError failed) {
  return failed ? failed : [](const PlayFabError&) {};
}

CloudIdentity SteamIdentity() {
  return {CloudIdentityKind::Steam, SteamPlatformManager::LocalUsername(), SteamPlatformManager::GetSteamAuthTicket()};
}

}  // namespace

// Picks the method for the running platform. Xbox, Android and iPhone first obtain an identity and
// then pass it to the function made by LoginAs. Steam is not among the cases, so LoginWithSteam
// has to be called directly.
void PlayfabManager::PlatformSpecificLogin(OnCloudSuccess<CloudLogin> success, OnCloudError failed) {
  failed = OrIgnore(failed);
  switch (Device::platform()) {
    case RuntimePlatform::Switch: return LoginWithNintendoAccount(success, failed);
    case RuntimePlatform::PS4: return LoginWithPs4Account(success, failed);
    case RuntimePlatform::XboxOne: return LoginWithXBoxAccount(success, failed);
    case RuntimePlatform::Android: return LoginWithAndroid(success, failed);
    case RuntimePlatform::IPhone: return LoginWithIOS(success, failed);
    default: return failed({.message = Unsupported});
  }
}

// Returns a function that waits for an identity, so the same identity methods can serve both login
// and linking. The callbacks are copied into it because the identity may come after this call has
// returned. It holds a plain pointer to the manager, which is why those methods test their Ref
// before they call it.
OnCloudSuccess<CloudIdentity> PlayfabManager::LoginAs(OnCloudSuccess<CloudLogin> success, OnCloudError failed) {
  return [=, this](const CloudIdentity& identity) {
    _service->Send("LoginWithIdentity", &CloudStore::LoginWithIdentity, success, failed, identity);
  };
}

// Same shape as LoginAs, but the identity goes to AddLink, and success carries no login result.
OnCloudSuccess<CloudIdentity> PlayfabManager::LinkTo(OnCloudSuccess<> success, OnCloudError failed) {
  return [=, this](const CloudIdentity& identity) {
    _service->Send("AddLink", &CloudStore::AddLink, success, failed, identity);
  };
}

void PlayfabManager::LoginWithXBoxAccount(OnCloudSuccess<CloudLogin> success, OnCloudError failed) {
  // With false, the token is requested for "GET" and an empty one is let through.
  GetXboxIdentity(false, LoginAs(success, failed), failed);
}

void PlayfabManager::LoginWithAndroid(OnCloudSuccess<CloudLogin> success, OnCloudError failed) {
  // With false, a failed Google sign-in may also log the player out before the error is reported.
  GetAndroidIdentity(false, LoginAs(success, failed), failed);
}

void PlayfabManager::LoginWithIOS(OnCloudSuccess<CloudLogin> success, OnCloudError failed) {
  // Fails with the same code that GetGameCenterIdentity gives when no proof can be made, so a
  // caller can treat both cases alike.
  if (!Engagement::Inst()->IsUserSignedIn()) return failed({PlayFabErrorCode::GameCenterNotSignedIn});
  ExecuteLoginWithIOS(success, failed);
}

void PlayfabManager::ExecuteLoginWithIOS(OnCloudSuccess<CloudLogin> success, OnCloudError failed) {
  GetGameCenterIdentity(LoginAs(success, failed), failed);
}

void PlayfabManager::LoginWithSteam(OnCloudSuccess<CloudLogin> success, OnCloudError failed) {
  // The Steam identity is at hand without waiting, so the function from LoginAs is called on the
  // spot.
  LoginAs(success, failed)(SteamIdentity());
}

// These two platforms hold no working login: the caller's wait ends the attempt.
void PlayfabManager::LoginWithNintendoAccount(OnCloudSuccess<CloudLogin>, OnCloudError) {}
void PlayfabManager::LoginWithPs4Account(OnCloudSuccess<CloudLogin>, OnCloudError) {}

// Records the login before asking for the account details. If those cannot be fetched the login
// still stands, and only a placeholder name is set.
void PlayfabManager::OnPlatformSpecificLoginSucess(const CloudLogin& login) {
  SetLoginResult(login);
  AccountVerified = true;
  // GetAndroidIdentity reads this flag when a later login attempt cannot sign in, and logs out if
  // it is set.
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
  switch (Device::platform()) {
    case RuntimePlatform::Switch: return LinkNintendoAccount(success, failed);
    case RuntimePlatform::XboxOne: return LinkXboxAccount(success, failed);
    case RuntimePlatform::PS4: return LinkPSNAccount(success, failed);
    case RuntimePlatform::Android: return LinkAndroidAccount(success, failed);
    case RuntimePlatform::IPhone:
      Log::Error("CALLING IPHONE LOGIN WITH GAME CENTER");
      return LinkIOSAccount(success, failed);
    // Login reports this case with a message, whereas linking logs the message and hands back a
    // code.
    default: Log::Error(Unsupported); return failed({PlayFabErrorCode::NotAuthorized});
  }
}

void PlayfabManager::LinkXboxAccount(OnCloudSuccess<> success, OnCloudError failed) {
  // With true, the token is requested for "POST" and must not be empty.
  GetXboxIdentity(true, LinkTo(success, failed), failed);
}

// Only reads what a link would govern; nothing completes it.
void PlayfabManager::LinkPSNAccount(OnCloudSuccess<>, OnCloudError failed) {
  GetUserData({PSN_USER_LINKED, PSN_LINK_EXPIRATION_DATE}, {}, failed);
}

void PlayfabManager::LinkAndroidAccount(OnCloudSuccess<> success, OnCloudError failed) {
  // With true, a failed Google sign-in is only reported, and the player is not logged out because
  // of it.
  GetAndroidIdentity(true, LinkTo(success, failed), failed);
}

void PlayfabManager::LinkIOSAccount(OnCloudSuccess<> success, OnCloudError failed) {
  if (!Engagement::Inst()->IsUserSignedIn()) return failed({PlayFabErrorCode::GameCenterNotSignedIn});
  PerformIOSLink(success, failed);
}

void PlayfabManager::PerformIOSLink(OnCloudSuccess<> success, OnCloudError failed) {
  GetGameCenterIdentity(LinkTo(success, failed), failed);
}

void PlayfabManager::LinkSteamAccount(OnCloudSuccess<> success, OnCloudError failed) {
  LinkTo(success, failed)(SteamIdentity());
}

void PlayfabManager::LinkNintendoAccount(OnCloudSuccess<>, OnCloudError) {}

void PlayfabManager::UnlinkPlayfabAccount(OnCloudSuccess<> success, OnCloudError failed) {
  switch (Device::platform()) {
    case RuntimePlatform::Switch: UnlinkSwitchAccount(success, failed); break;
    case RuntimePlatform::XboxOne: UnlinkXboxAccount(success, failed); break;
    case RuntimePlatform::PS4: UnlinkPSNAccount(success, failed); break;
    case RuntimePlatform::IPhone: UnlinkIOSAccount(success, failed); break;
    case RuntimePlatform::Android: UnlinkAndroidAccount(success, failed); break;
    // Returns before the name is cleared, so PlatformUsername stays as it was on an unsupported
    // platform.
    default: return Log::Error(Unsupported);
  }
  PlatformUsername.clear();
}

// Removing a link takes only its kind, so no identity or token has to be fetched from the platform
// first.
void PlayfabManager::Unlink(CloudIdentityKind kind, OnCloudSuccess<> success, OnCloudError failed) {
  _service->Send("RemoveLink", &CloudStore::RemoveLink, success, failed, kind);
}

void PlayfabManager::UnlinkXboxAccount(OnCloudSuccess<> success, OnCloudError failed) {
  Unlink(CloudIdentityKind::Xbox, success, failed);
}

// Its answer calls nothing back.
void PlayfabManager::UnlinkPSNAccount(OnCloudSuccess<>, OnCloudError failed) {
  Unlink(CloudIdentityKind::Psn, {}, failed);
}

void PlayfabManager::UnlinkIOSAccount(OnCloudSuccess<> success, OnCloudError failed) {
  Unlink(CloudIdentityKind::GameCenter, success, failed);
}

void PlayfabManager::UnlinkAndroidAccount(OnCloudSuccess<> success, OnCloudError failed) {
  Unlink(CloudIdentityKind::Google, success, failed);
}

void PlayfabManager::UnlinkSteamAccount(OnCloudSuccess<> success, OnCloudError failed) {
  Unlink(CloudIdentityKind::Steam, success, failed);
}

void PlayfabManager::UnlinkSwitchAccount(OnCloudSuccess<>, OnCloudError) {}

// Gives true only after storing a name. Otherwise PlatformUsername keeps what it held, so the
// caller must go by the result and not by the field.
bool PlayfabManager::GetPlatformSpecificUsername(const CloudAccountInfo& account) {
  const std::optional<CloudIdentityKind> kind = IdentityKindHere();
  if (!kind || !account.linkedUsers.contains(*kind)) return false;
  PlatformUsername = account.linkedUsers.at(*kind);
  return true;
}

// Asks the console for a token of the current user and passes on the user with that token. Without
// a user it fails before any request is made.
void PlayfabManager::GetXboxIdentity(bool forLinking, OnCloudSuccess<CloudIdentity> success, OnCloudError failed) {
  const std::optional<XboxUser> user = XboxServices::Inst().appCurrentUser();
  if (!user) return failed({.message = "The console has no current user"});
  Log::Info("User value {0} {1}", user->GameDisplayName, user->Id);

  XboxServices::Inst().GetTokenAndSignature(
      user->Id, forLinking ? "POST" : "GET", [=, self = Ref(this)](const XboxOperation& token) {
        // The token may come after the manager is gone. Then neither callback runs, since success
        // would use the manager.
        if (!self) return;
        if (!token.success()) {
          Log::Error("Error message 0x{0:X8}", token.result);
          // Eight hex digits, padded with zeros: a result of 0x1F gives the message "0000001F".
          // The log line adds the 0x prefix.
          return failed({.message = Format("{0:X8}", token.result)});
        }
        if (forLinking && token.data.empty()) return failed({.message = "Token is null"});
        // The token was requested with the user's Id, but the identity carries the UID.
        success({CloudIdentityKind::Xbox, user->UID, std::string(AsText(token.data))});
      });
}

// Runs in two waits: Authenticate signs the user in, then useCode receives the server code that
// proves it. Both functions copy what they need, because this method has returned by the time they
// run.
void PlayfabManager::GetAndroidIdentity(bool forLinking, OnCloudSuccess<CloudIdentity> success, OnCloudError failed) {
  const std::string userId = SocialPlatform::Inst().localUser.id;
  const auto useCode = [=, self = Ref(this)](const std::string& code) {
    if (!self) return;
    // An empty code proves nothing, so it counts as a failure even though the sign-in itself
    // worked.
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
    // Only a login attempt ends a session that was opened through the platform, and it does so
    // before failed runs. An attempt to link leaves the session alone.
    if (!forLinking && PrefsX::GetBool(LOGGED_IN_USING_PLATFORM)) self->Logout(true);
    failed({.message = "Could not log in with Google play user"});
  });
}

// The generator keeps its results in static fields. They are read inside prove and not before
// Process, because only then has the generator reported success.
void PlayfabManager::GetGameCenterIdentity(OnCloudSuccess<CloudIdentity> success, OnCloudError failed) {
  using Generator = GameCenterSignatureGenerator;
  const auto refuse = [failed] { failed({PlayFabErrorCode::GameCenterNotSignedIn}); };

  const auto prove = [success, self = Ref(this)] {
    if (!self) return;
    // The proof travels as one string of four parts in fixed order with single spaces between
    // them, so whoever reads it can split it again.
    success({CloudIdentityKind::GameCenter, Generator::GameCenterId,
             Format("{0} {1} {2} {3}", Generator::Signature, Generator::Salt, Generator::Timestamp,
                    Generator::PublicKeyUrl)});
  };
  Generator::Process(prove, refuse);
}
