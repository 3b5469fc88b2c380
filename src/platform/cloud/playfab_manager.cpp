#include "platform/cloud/playfab_manager.h"

#include "common/system/cl_arguments.h"
#include "engine/os/preferences.h"
#include "platform/cloud/cloud_service.h"
#include "platform/cloud/login_screens.h"
#include "platform/cloud/save_resolve.h"
#include "routine/routine.h"
#include "saves/global_save_data.h"
#include "saves/prefs_x.h"
#include "ui/menu/menu.h"

ENUM_NAMES(PlayfabManager::PlayfabSavesResult, None, UploadSuccess, UploadFailed, UploadNeeded, DownloadSuccess,
           DownloadFailed, DownloadNeeded, DeleteSuccess, DeleteFailed, UpToDate, ResolveNeeded, FailedInfo, TimedOut,
           NotLoggedIn, SessionExpired, SessionValid, SaveVersionMismatch);

REFLECT(PlayfabManager, Component) {
  FIELD(PlayfabTitleId);
  FIELD(storeFolder);
  FIELD(LoginShow);
  FIELD(LoginHide);
  FIELD(loginScreens);
  FIELD(SaveResolveScreen);
}

namespace {

constexpr const char* LICENSE_ACCEPTED_KEY = "PlayfabUserLicense";
constexpr const char* LOGIN_LEFT_TO_SHOW = "PlayfabLoginShow";
constexpr const char* LOGIN_LEFT_TO_HIDE = "PlayfabLoginHide";

void WriteIfMissing(const char* key, int value) {
  if (Preferences::HasKey(key)) return;
  Preferences::SetInt(key, value);
  Preferences::Save();
}

}  // namespace

PlayfabManager::PlayfabManager() : _service(std::make_unique<CloudService>()) {}
PlayfabManager::~PlayfabManager() = default;

void PlayfabManager::OnCreate() {
  SingletonComponent::OnCreate();
  storeFolder = CLArguments::GetArgument("cloudStore").value_or(storeFolder);
  loginScreens->Init();
  SaveResolveScreen->Initialization();

  tryAutoLogin = Skein::Create<&PlayfabManager::TryAutoLogin_>(this);
  tryCheckSaves = Skein::Create<&PlayfabManager::TryCheckSaves_>(this);
  runTransaction = Skein::Create<&PlayfabManager::RunTransaction_>(this);
  waitForTransaction = Skein::Create<&PlayfabManager::WaitForTransaction_>(this);
  tryUploadFile = Skein::Create<&PlayfabManager::TryUploadFile_>(this);
  tryDownloadFiles = Skein::Create<&PlayfabManager::TryDownloadFiles_>(this);
  tryDeleteFile = Skein::Create<&PlayfabManager::TryDeleteFile_>(this);
  tryGetCloudAndLocalSaves = Skein::Create<&PlayfabManager::TryGetCloudAndLocalSaves_>(this);
}

void PlayfabManager::OnStart() {
  if (storeFolder.empty()) return;
  Scenes::FindComponent<Menu>(true)->SetCloudSavesEnabled(true);
}

void PlayfabManager::OnDestroy() {
  SetFilerCallbacksActive(false);
  SingletonComponent::OnDestroy();
}

void PlayfabManager::Init() {
  _service->SetStore(storeFolder, PlayfabTitleId);
  playfabLoginData.reset();
  LoggedIn = AccountVerified = false;
  WriteIfMissing(PERSISTENT_LOGIN_1, false);
  WriteIfMissing(LICENSE_ACCEPTED_KEY, false);
  WriteIfMissing(LOGIN_LEFT_TO_SHOW, LoginShow);
  WriteIfMissing(LOGIN_LEFT_TO_HIDE, LoginHide);
  SetFilerCallbacksActive(true);

  // With a folder for a service, this is how the link in a verification mail is followed.
  if (const CLArguments::Value code = CLArguments::GetArgument("cloudConfirm")) {
    const auto report = [](bool known) {
      Log::Info(known ? "The e-mail address is confirmed" : "No mail has carried that code");
    };
    _service->Send("ConfirmEmail", &CloudStore::ConfirmEmail, report, Logging({}), *code);
  }
}

bool PlayfabManager::IsEnabled() const { return _service->IsClientLoggedIn() && Menu::Inst()->cloudSavesEnabled; }
bool PlayfabManager::IsUserSignedIn() {
  return PrefsX::GetBool(PERSISTENT_LOGIN_1) || PrefsX::GetBool(LOGGED_IN_USING_PLATFORM);
}
// The name of the global record on the device, in the demo too ("demo-global-v35"): the check looks for this file and
// the mirror sends it under it, so a shorter name would find no saves on a demo device and take the cloud's over them.
std::string PlayfabManager::GlobalSaveDataFilename() { return GlobalSaveData::filename(); }

void PlayfabManager::Note(std::string_view text) { Log::Info("<color=blue>(Playfab)</color> {0}", text); }
void PlayfabManager::Complain(std::string_view text) { Log::Error("<color=red>(Playfab)</color> {0}", text); }

OnCloudError PlayfabManager::Logging(OnCloudError onError) {
  return [onError](const PlayFabError& error) {
    OnGenericPlayfabError(error);
    if (onError) onError(error);
  };
}
