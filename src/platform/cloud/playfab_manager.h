#pragma once

#include "common/scene/singleton_component.h"
#include "engine/os/calendar.h"
#include "platform/cloud/cloud_types.h"
#include "routine/handles.h"

class CloudService;
class LoginScreens;
class SaveResolve;

/// The player's cloud account, and the mirror of the save files in it. See docs/cloud-saves.md.
class PlayfabManager : public SingletonComponent<PlayfabManager> {
 public:
  enum class PlayFabLoginResult { Success, EmailNotVerified, InvalidEmailPasswordError, ConnectionError, GenericError };
  enum class PlayfabTransactionType { DeleteCloudFile, UploadFile };
  enum class PlayfabSavesResult {
    None,
    UploadSuccess,
    UploadFailed,
    UploadNeeded,
    DownloadSuccess,
    DownloadFailed,
    DownloadNeeded,
    DeleteSuccess,
    DeleteFailed,
    UpToDate,
    ResolveNeeded,
    FailedInfo,
    TimedOut,
    NotLoggedIn,
    SessionExpired,
    SessionValid,
    SaveVersionMismatch,
  };

  struct PlayfabTransactionEntry {
    PlayfabTransactionType type;
    std::string fileName;
    Bytes data;
    DateTime utcTimeStamp;
  };

  PlayfabManager();
  ~PlayfabManager() override;

  /// Signs out and starts to follow the save files. The program calls it when cloud saves are on.
  void Init();
  /// Cloud saves are on and the service holds a session.
  bool IsEnabled() const;
  /// A login is remembered on this device.
  static bool IsUserSignedIn();
  /// Only a verified login may use the cloud saves.
  bool isVerified() const { return LoggedIn && AccountVerified; }
  static std::string GlobalSaveDataFilename();
  /// Adds a local file, with the MD5 text of its bytes.
  static void ChecksumAndAddToList(const std::string& filename, const Bytes& stream, std::vector<FileMetadata>& list);
  /// The device's own identifier, random per installation. The session marker publishes it.
  static std::string DeviceId();
  /// Of the last login, held in memory only: never stored, shown or logged.
  std::string PlayFabSessionTicket() const { return playfabLoginData ? playfabLoginData->sessionTicket : ""; }
  /// Addresses the player's files in the cloud.
  std::string PlayfabTitleEntityToken() const { return playfabLoginData ? playfabLoginData->entityToken : ""; }
  CloudService& service() const { return *_service; }

  // The account: playfab_account.cpp
  void RegisterAccount(const std::string& username, const std::string& email, const std::string& password,
                       OnCloudSuccess<> onSuccess, OnCloudError onError);
  void RecoverAccount(const std::string& email, OnCloudSuccess<> onSuccess, OnCloudError onError);
  /// The service then asks the address's owner to confirm it.
  void AddContactEmail(const std::string& email, OnCloudSuccess<> onSuccess = {}, OnCloudError onError = {});
  void EmailLogin(const std::string& email, const std::string& password, OnCloudSuccess<> onSuccess,
                  OnCloudError onError);
  void UsernameLogin(const std::string& username, const std::string& password, OnCloudSuccess<> onSuccess,
                     OnCloudError onError);
  void GetAccountInfo(OnCloudSuccess<CloudAccountInfo> onSuccess, OnCloudError onError);
  /// `clearCache` also forgets the remembered login.
  void Logout(bool clearCache);
  /// Claims the saves for this device. The one that had them stops at its next upload.
  void UpdateSessionId();
  void CheckIfSessionIsStillValid(OnCloudSuccess<> success, OnCloudError failed);

  // The platform's own user: playfab_platform_login.cpp. On the PlayStation and the Switch these may never answer.
  void PlatformSpecificLogin(OnCloudSuccess<CloudLogin> success, OnCloudError failed);
  void OnPlatformSpecificLoginSucess(const CloudLogin& login);
  void PlatformAccountLinking(OnCloudSuccess<> success, OnCloudError failed);
  void UnlinkPlayfabAccount(OnCloudSuccess<> success, OnCloudError failed);
  void LoginWithXBoxAccount(OnCloudSuccess<CloudLogin> success, OnCloudError failed);
  void LoginWithAndroid(OnCloudSuccess<CloudLogin> success, OnCloudError failed);
  void LoginWithIOS(OnCloudSuccess<CloudLogin> success, OnCloudError failed);
  void ExecuteLoginWithIOS(OnCloudSuccess<CloudLogin> success, OnCloudError failed);
  void LoginWithSteam(OnCloudSuccess<CloudLogin> success, OnCloudError failed);
  void LoginWithNintendoAccount(OnCloudSuccess<CloudLogin> success, OnCloudError failed);
  void LoginWithPs4Account(OnCloudSuccess<CloudLogin> success, OnCloudError failed);
  void LinkXboxAccount(OnCloudSuccess<> success, OnCloudError failed);
  void LinkPSNAccount(OnCloudSuccess<> success, OnCloudError failed);
  void LinkAndroidAccount(OnCloudSuccess<> success, OnCloudError failed);
  void LinkIOSAccount(OnCloudSuccess<> success, OnCloudError failed);
  void PerformIOSLink(OnCloudSuccess<> success, OnCloudError failed);
  void LinkSteamAccount(OnCloudSuccess<> success, OnCloudError failed);
  void LinkNintendoAccount(OnCloudSuccess<> success, OnCloudError failed);
  void UnlinkXboxAccount(OnCloudSuccess<> success, OnCloudError failed);
  void UnlinkPSNAccount(OnCloudSuccess<> success, OnCloudError failed);
  void UnlinkIOSAccount(OnCloudSuccess<> success, OnCloudError failed);
  void UnlinkAndroidAccount(OnCloudSuccess<> success, OnCloudError failed);
  void UnlinkSteamAccount(OnCloudSuccess<> success, OnCloudError failed);
  void UnlinkSwitchAccount(OnCloudSuccess<> success, OnCloudError failed);

  // The mirror: playfab_mirror.cpp
  /// Holds the queue back until the end, so that the files of one save travel together.
  void BeginTransaction(const std::string& name);
  void EndTransaction(const std::string& name);
  bool HasTransactions() const;
  void ClearTransactions();
  void AddEntryToQueue(PlayfabTransactionType type, const std::string& filename, DateTime datetime, Bytes buffer = {});
  static bool IsSaveFile(std::string_view filename);
  void GetUserData(std::vector<std::string> keys, OnCloudSuccess<CloudUserData> success, OnCloudError failed);
  /// Never answers without a session.
  void UpdateUserData(CloudUserData data, OnCloudSuccess<> success = {}, OnCloudError failed = {});
  void GetSaveFilesMetadata(OnCloudSuccess<std::vector<CloudFileInfo>> onSuccess, OnCloudError onError);

  /// Logs in as remembered, and then checks the saves.
  ISkeinReturn<std::optional<PlayFabError>, PlayFabLoginResult> tryAutoLogin;
  /// Brings the local and the cloud saves together, asking the player where they conflict.
  ISkeinReturn<PlayfabSavesResult> tryCheckSaves;
  /// Ends once all queued changes are sent or given up, behind the loading panel.
  ISkein<> waitForTransaction;
  ISkeinReturn<std::string, PlayfabSavesResult> tryDeleteFile;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // The login
  bool LoggedIn = false;
  bool AccountVerified = false;
  std::string PlayFabId;
  std::string PlayfabUsername;
  std::string PlayfabEmail;
  std::string PlatformUsername;                ///< Of the linked user on this platform; empty without one.
  std::optional<CloudLogin> playfabLoginData;  ///< The whole answer of the last login.

  // Settings
  std::string PlayfabTitleId;
  /// The folder that the cloud service keeps its store in. Cloud saves are on only when there is one, given here or by
  /// "+cloudStore FOLDER" on the command line.
  std::string storeFolder;
  int LoginShow = 3;
  int LoginHide = 3;
  Ref<LoginScreens> loginScreens;
  Ref<SaveResolve> SaveResolveScreen;

  // Device preferences
  static constexpr const char* PERSISTENT_LOGIN_1 = "PlayfabPersistentLogin1";  ///< A login is remembered.
  static constexpr const char* PERSISTENT_LOGIN_2 = "PlayfabPersistentLogin2";  ///< Its user name, protected.
  static constexpr const char* PERSISTENT_LOGIN_3 = "PlayfabPersistentLogin3";  ///< Its e-mail address, protected.
  static constexpr const char* PERSISTENT_LOGIN_4 = "PlayfabPersistentLogin4";  ///< Its password, protected.
  static constexpr const char* LOGGED_IN_USING_PLATFORM = "LoggedInUsingPlatform";
  // The fields that a refusal's details name
  static constexpr const char* PLAYFAB_USER_ERROR_KEY = "Username";
  static constexpr const char* PLAYFAB_EMAIL_ERROR_KEY = "Email";
  static constexpr const char* PLAYFAB_PASSWORD_ERROR_KEY = "Password";
  static constexpr const char* SAVE_TIME_STAMP = "SaveTimeStamp";  ///< Also a key of the cloud's user data.

  // Keys of the cloud's user data
  static constexpr const char* TRANSACTION_STATUS = "TransactionCompleted";
  static constexpr const char* CURRENT_CLOUD_SAVE_DATA_VERSION = "CurrentSaveDataVersion";
  static constexpr const char* CURRENT_SESSION_DEVICE_ID = "CurrentSessionDeviceID";

 private:
  using Result = PlayfabSavesResult;
  using FileList = std::shared_ptr<std::vector<FileMetadata>>;
  struct Attempt;
  struct SaveCheck;

  static void Note(std::string_view text);
  static void Complain(std::string_view text);
  static void OnGenericPlayfabError(const PlayFabError& error) { Complain(error.ToString()); }
  /// A callback that logs the error before it hands it on.
  static OnCloudError Logging(OnCloudError onError);

  // playfab_account.cpp
  Routine::Steps TryAutoLogin_(std::optional<PlayFabError>& error, Routine::Return<PlayFabLoginResult>& result);
  void PerformEmailLogin(const std::string& email, const std::string& password, OnCloudSuccess<> onSuccess,
                         OnCloudError onError);
  void PerformUsernameLogin(const std::string& username, const std::string& password, OnCloudSuccess<> onSuccess,
                            OnCloudError onError);
  OnCloudSuccess<CloudLogin> CompleteLogin(std::string password, OnCloudSuccess<> onSuccess, OnCloudError onError);
  void OnLoginSuccess(const CloudLogin& login, const std::string& password);
  void SetLoginResult(const CloudLogin& login);

  // playfab_platform_login.cpp
  bool GetPlatformSpecificUsername(const CloudAccountInfo& account);
  void GetXboxIdentity(bool forLinking, OnCloudSuccess<CloudIdentity> success, OnCloudError failed);
  void GetAndroidIdentity(bool forLinking, OnCloudSuccess<CloudIdentity> success, OnCloudError failed);
  void GetGameCenterIdentity(OnCloudSuccess<CloudIdentity> success, OnCloudError failed);
  OnCloudSuccess<CloudIdentity> LoginAs(OnCloudSuccess<CloudLogin> success, OnCloudError failed);
  OnCloudSuccess<CloudIdentity> LinkTo(OnCloudSuccess<> success, OnCloudError failed);
  void Unlink(CloudIdentityKind kind, OnCloudSuccess<> success, OnCloudError failed);

  // playfab_mirror.cpp
  void SetFilerCallbacksActive(bool active);
  void OnFilerFileSaved(const std::string& filename, const Bytes& buffer);
  void OnFilerFileDeleted(const std::string& filename);
  static void UpdateLocalTimestamp(DateTime utcTimeStamp);
  void ResolveFailedTransaction();
  Routine::Steps RunTransaction_(Routine::Return<Result>& result);
  Routine::Steps SendBatch(bool& sent);
  Routine::Steps SendCurrentTransaction(Attempt& attempt);
  Routine::Steps VerifySession(Result& outcome);
  Routine::Steps WaitForTransaction_();
  Routine::Steps TryUploadFile_(FileContents fileData, Routine::Return<Result>& result);
  Routine::Steps TryDeleteFile_(std::string fileName, Routine::Return<Result>& result);
  void PerformUpload(FileContents filesToUpload, OnCloudSuccess<> onSuccess, OnCloudError onError);
  void FinalizeFileUploads(std::shared_ptr<const FileContents> files, OnCloudSuccess<> onSuccess, OnCloudError onError);
  void AbortFileUpload(std::vector<std::string> fileNames, OnCloudSuccess<> onSuccess, OnCloudError onError);
  void DeleteSaveFiles(std::vector<std::string> fileNames, OnCloudSuccess<> onSuccess, OnCloudError onError);
  void DownloadSaveFile(const std::string& downloadUrl, OnCloudSuccess<Bytes> onSuccess, OnCloudError onError);

  // playfab_save_check.cpp
  Routine::Steps TryCheckSaves_(Routine::Return<Result>& result);
  Routine::Steps TryGetCloudAndLocalSaves_(FileList localFiles, FileList cloudFiles, Routine::Return<bool>& result);
  Routine::Steps TryDownloadFiles_(std::vector<FileMetadata> cloudFiles, Routine::Return<Result>& result);

  std::unique_ptr<CloudService> _service;
  std::vector<PlayfabTransactionEntry> queuedTransaction;  ///< The latest change of each file.
  std::vector<PlayfabTransactionEntry> currentTransaction;
  std::string queuedTransactionName;

  ISkeinReturn<Result> runTransaction;
  ISkeinReturn<FileContents, Result> tryUploadFile;
  ISkeinReturn<std::vector<FileMetadata>, Result> tryDownloadFiles;
  ISkeinReturn<FileList, FileList, bool> tryGetCloudAndLocalSaves;
};
