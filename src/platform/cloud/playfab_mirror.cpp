// The mirror: every change to a save file is queued, and the queue goes to the cloud a transaction at a time.

#include "common/scene/managers.h"
#include "engine/os/preferences.h"
#include "flow/game.h"
#include "platform/cloud/checksum_record.h"
#include "platform/cloud/cloud_service.h"
#include "platform/cloud/login_screens.h"
#include "platform/cloud/playfab_manager.h"
#include "routine/routine.h"
#include "saves/filer.h"
#include "saves/global_save_data.h"
#include "ui/ingame/interface_overlay.h"
#include "ui/menu/menu.h"

namespace {

constexpr float ReplySeconds = 10.f;
constexpr float UploadSeconds = 60.f;
constexpr float RetrySeconds = 5.f;
constexpr int MaxAttempts = 3;
constexpr std::array RetriedStatuses{400, 404, 408};

std::vector<std::string> NamesOf(const FileContents& files) {
  std::vector<std::string> names;
  for (const auto& [name, content] : files) names.push_back(name);
  return names;
}

void ShowSaveIcon(bool show) {
  const Ref<Game> game = Managers::InstExists() ? Managers::Inst()->game : nullptr;
  if (!game || !game->interfaceOverlay) return;
  show ? game->interfaceOverlay->ShowSaveIcon() : game->interfaceOverlay->HideSaveIcon();
}

}  // namespace

/// One try at sending the current transaction.
struct PlayfabManager::Attempt {
  /// False, with the service's error kept, unless the request succeeded.
  bool Passes(const CloudReply<>& reply) {
    error = reply.error();
    return reply.succeeded();
  }
  bool isWorthRepeating() const { return error && std::ranges::count(RetriedStatuses, error->httpStatus) > 0; }

  DateTime latest;  ///< Of the newest change.
  bool succeeded = false;
  std::optional<PlayFabError> error;
};

void PlayfabManager::SetFilerCallbacksActive(bool active) {
  Filer::OnFileSaved.UnsubscribeAll(this);
  Filer::OnFileDeleted.UnsubscribeAll(this);
  if (!active) return;
  Filer::OnFileSaved.Subscribe(this, &PlayfabManager::OnFilerFileSaved);
  Filer::OnFileDeleted.Subscribe(this, &PlayfabManager::OnFilerFileDeleted);
}

void PlayfabManager::OnFilerFileSaved(const std::string& filename, const Bytes& buffer) {
  const DateTime now = Calendar::Now();
  UpdateLocalTimestamp(now);
  AddEntryToQueue(PlayfabTransactionType::UploadFile, filename, now, buffer);
}

void PlayfabManager::OnFilerFileDeleted(const std::string& filename) {
  const DateTime now = Calendar::Now();
  UpdateLocalTimestamp(now);
  AddEntryToQueue(PlayfabTransactionType::DeleteCloudFile, filename, now);
}

void PlayfabManager::UpdateLocalTimestamp(DateTime utcTimeStamp) {
  Preferences::SetString(SAVE_TIME_STAMP, Calendar::ToIso(utcTimeStamp));
  Preferences::Save();
}

bool PlayfabManager::IsSaveFile(std::string_view filename) {
  return filename.starts_with(Format("global-v{0}", Filer::saveDataVersion)) ||
         filename.starts_with(Format("island-v{0}", Filer::saveDataVersion)) || filename.starts_with("demo-");
}

void PlayfabManager::AddEntryToQueue(PlayfabTransactionType type, const std::string& filename, DateTime datetime,
                                     Bytes buffer) {
  if (!IsEnabled() || !IsSaveFile(filename)) return;
  std::erase_if(queuedTransaction, [&](const PlayfabTransactionEntry& entry) { return entry.fileName == filename; });
  queuedTransaction.push_back({type, filename, std::move(buffer), datetime});
  runTransaction->Start({.waitUntilCompleted = false});
}

void PlayfabManager::BeginTransaction(const std::string& name) {
  if (IsEnabled()) queuedTransactionName = name;
}

// With cloud saves off a name left open stays so: the next login clears it with the queue, and a running transaction
// routine clears it at its next batch.
void PlayfabManager::EndTransaction(const std::string&) {
  if (IsEnabled()) queuedTransactionName.clear();
}

bool PlayfabManager::HasTransactions() const {
  return !currentTransaction.empty() || !queuedTransaction.empty() || !queuedTransactionName.empty();
}

void PlayfabManager::ClearTransactions() {
  currentTransaction.clear();
  queuedTransaction.clear();
  queuedTransactionName.clear();
}

void PlayfabManager::ResolveFailedTransaction() {
  for (PlayfabTransactionEntry& entry : std::exchange(currentTransaction, {})) {
    const bool hasNewerChange =
        std::ranges::count(queuedTransaction, entry.fileName, &PlayfabTransactionEntry::fileName) > 0;
    if (!hasNewerChange) queuedTransaction.push_back(std::move(entry));
  }
}

ROUTINE(PlayfabManager::RunTransaction_).Waits(1);
Routine::Steps PlayfabManager::RunTransaction_(Routine::Return<Result>&) {
  while (IsEnabled()) {
    if (!queuedTransactionName.empty()) {
      co_yield Wait::ForUpdate;
      continue;
    }
    if (queuedTransaction.empty()) co_return;

    currentTransaction = std::exchange(queuedTransaction, {});
    bool sent = false;
    ShowSaveIcon(true);
    co_yield SendBatch(sent);
    ShowSaveIcon(false);

    if (!sent) {
      ResolveFailedTransaction();
      Log::Error("Failed sending transaction");
      co_return;
    }
    if (!currentTransaction.empty())
      Log::Error("currentTransaction not empty at end of transaction, this is a logical error!");
  }
  ClearTransactions();
}

Routine::Steps PlayfabManager::SendBatch(bool& sent) {
  const DateTime latest =
      std::ranges::max_element(currentTransaction, {}, &PlayfabTransactionEntry::utcTimeStamp)->utcTimeStamp;
  for (int number = 1; number <= MaxAttempts; ++number) {
    Attempt attempt{latest};
    co_yield SendCurrentTransaction(attempt);
    sent = attempt.succeeded;
    if (sent) co_return;

    Log::Warning("Failed sending transaction, attempt no: {0}", number);
    if (!attempt.isWorthRepeating()) co_return;
    co_yield Wait::For().RealSeconds(RetrySeconds);
  }
}

/// The cloud says "False" while its files may be a mixed set, so that the next save check knows not to trust them.
Routine::Steps PlayfabManager::SendCurrentTransaction(Attempt& attempt) {
  // A device that has lost the session must not touch anything.
  Result session = Result::None;
  co_yield VerifySession(session);
  if (session != Result::SessionValid) co_return;

  std::vector<std::string> remoteFilesToDelete;
  FileContents filesToUpload;
  for (const PlayfabTransactionEntry& entry : currentTransaction) {
    if (entry.type == PlayfabTransactionType::UploadFile) {
      filesToUpload[entry.fileName] = entry.data;
    } else {
      remoteFilesToDelete.push_back(entry.fileName);
    }
  }
  const auto tickOff = [this](PlayfabTransactionType done) {
    std::erase_if(currentTransaction, [done](const PlayfabTransactionEntry& entry) { return entry.type == done; });
  };

  const CloudReply<> opened;
  UpdateUserData({{TRANSACTION_STATUS, "False"}}, opened.OnSuccess(), opened.OnError());
  co_yield opened.Within(ReplySeconds);
  if (!attempt.Passes(opened)) co_return;

  if (!remoteFilesToDelete.empty()) {
    const CloudReply<> deleted;
    DeleteSaveFiles(remoteFilesToDelete, deleted.OnSuccess(), deleted.OnError());
    co_yield deleted.Within(ReplySeconds);
    if (!attempt.Passes(deleted)) co_return;
    tickOff(PlayfabTransactionType::DeleteCloudFile);
  }

  if (!filesToUpload.empty()) {
    co_yield tryUploadFile->Call(std::move(filesToUpload));
    if (tryUploadFile->popReturnValue() != Result::UploadSuccess) co_return;
    tickOff(PlayfabTransactionType::UploadFile);
  }

  const CloudReply<> closed;
  UpdateUserData({{CURRENT_CLOUD_SAVE_DATA_VERSION, std::to_string(GlobalSaveData::currentSaveDataVersion)},
                  {SAVE_TIME_STAMP, Calendar::ToIso(attempt.latest)},
                  {TRANSACTION_STATUS, "True"}},
                 closed.OnSuccess(), closed.OnError());
  co_yield closed.Within(ReplySeconds);
  attempt.succeeded = attempt.Passes(closed);
}

Routine::Steps PlayfabManager::VerifySession(Result& outcome) {
  outcome = Result::NotLoggedIn;
  if (!isVerified()) co_return;

  const CloudReply<> reply;
  CheckIfSessionIsStillValid(reply.OnSuccess(), reply.OnError());
  co_yield reply.Arrival();
  outcome = reply.succeeded() ? Result::SessionValid : Result::FailedInfo;
  if (reply.succeeded()) co_return;

  OnGenericPlayfabError(*reply.error());
  if (reply.error()->code == PlayFabErrorCode::ExpiredAuthToken) {
    outcome = Result::SessionExpired;
    Logout(false);
    loginScreens->ShowError("playfabSessionExpired");
  }
}

ROUTINE(PlayfabManager::WaitForTransaction_);
Routine::Steps PlayfabManager::WaitForTransaction_() {
  if (!HasTransactions()) co_return;
  const auto remaining = [this] { return static_cast<float>(currentTransaction.size() + queuedTransaction.size()); };
  const float initial = remaining();

  Menu::Inst()->SetLoadingPanel(true, true, true);
  runTransaction->Start({.waitUntilCompleted = false});
  while (runTransaction->running()) {
    Menu::Inst()->UpdateLoadingPanelProgressBar(Mathf::Clamp(initial - remaining(), 0.f, initial), initial);
    co_yield Wait::ForUpdate;
  }
  Menu::Inst()->SetLoadingPanel(false);
}

ROUTINE(PlayfabManager::TryUploadFile_).Waits(1).Slots("fileData");
Routine::Steps PlayfabManager::TryUploadFile_(FileContents fileData, Routine::Return<Result>& result) {
  Result saveResult = Result::None;
  co_yield VerifySession(saveResult);
  if (saveResult != Result::SessionValid)
    co_yield result = saveResult == Result::NotLoggedIn ? saveResult : Result::None;

  const CloudReply<> aborted;
  AbortFileUpload(NamesOf(fileData), aborted.OnSuccess(), aborted.OnError());
  co_yield aborted.Arrival();

  const CloudReply<> uploaded;
  PerformUpload(std::move(fileData), uploaded.OnSuccess(), uploaded.OnError());
  co_yield uploaded.Within(UploadSeconds);
  if (uploaded.arrived()) saveResult = uploaded.succeeded() ? Result::UploadSuccess : Result::UploadFailed;
  Note(Format("Upload SaveData result: {0}", saveResult));
  result = saveResult;
}

ROUTINE(PlayfabManager::TryDeleteFile_).Waits(1).Slots("fileName");
Routine::Steps PlayfabManager::TryDeleteFile_(std::string fileName, Routine::Return<Result>& result) {
  if (!isVerified()) co_yield result = Result::NotLoggedIn;
  const CloudReply<> reply;
  DeleteSaveFiles({fileName}, reply.OnSuccess(), reply.OnError());
  co_yield reply.Within(ReplySeconds);
  result = reply.succeeded() ? Result::DeleteSuccess : reply.arrived() ? Result::DeleteFailed : Result::TimedOut;
  Note(Format("Delete cloud save {0} result: {1}", fileName, result.value));
}

void PlayfabManager::PerformUpload(FileContents filesToUpload, OnCloudSuccess<> onSuccess, OnCloudError onError) {
  const auto files = std::make_shared<const FileContents>(std::move(filesToUpload));
  const auto filesUploadedSuccessfully = std::make_shared<size_t>(0);

  const auto countUpload = [=, this](const std::string& name) {
    Note(Format("Upload of file {0} was successful", name));
    Menu::Inst()->UpdateLoadingPanelProgressBar(static_cast<float>(++*filesUploadedSuccessfully),
                                                static_cast<float>(files->size()));
    if (*filesUploadedSuccessfully == files->size()) FinalizeFileUploads(files, onSuccess, onError);
  };
  const auto putAll = [=, this](const OrderedMap<std::string, std::string>& addresses) {
    for (const auto& [name, content] : *files) {
      const std::string* address = addresses.Find(name);
      if (address)
        _service->Send("Put", &CloudStore::Put, std::bind(countUpload, name), Logging(onError), *address, content);
    }
  };
  _service->Send("InitiateUploads", &CloudStore::InitiateUploads, putAll, onError, NamesOf(*files));
}

void PlayfabManager::FinalizeFileUploads(std::shared_ptr<const FileContents> files, OnCloudSuccess<> onSuccess,
                                         OnCloudError onError) {
  const auto record = [=](const std::vector<CloudFileInfo>& descriptions) {
    ChecksumRecord::SaveFileMetadataLocally(*files, descriptions);
    onSuccess();
  };
  _service->Send("FinalizeUploads", &CloudStore::FinalizeUploads, record, Logging(onError), NamesOf(*files));
}

void PlayfabManager::AbortFileUpload(std::vector<std::string> fileNames, OnCloudSuccess<> onSuccess,
                                     OnCloudError onError) {
  const auto aborted = [onSuccess] {
    Note("Aborted all save files pending for upload");
    onSuccess();
  };
  const auto failed = [onError](const PlayFabError& error) {
    Complain("Failed aborting file upload: " + error.ToString());
    onError(error);
    OnGenericPlayfabError(error);
  };
  _service->Send("AbortUploads", &CloudStore::AbortUploads, aborted, failed, fileNames);
}

void PlayfabManager::DeleteSaveFiles(std::vector<std::string> fileNames, OnCloudSuccess<> onSuccess,
                                     OnCloudError onError) {
  const auto forget = [=] {
    ChecksumRecord::DeleteSaveFileMetada(fileNames);
    onSuccess();
  };
  _service->Send("DeleteFiles", &CloudStore::DeleteFiles, forget, onError, fileNames);
}

void PlayfabManager::GetSaveFilesMetadata(OnCloudSuccess<std::vector<CloudFileInfo>> onSuccess, OnCloudError onError) {
  if (!isVerified()) return onError({PlayFabErrorCode::NotAuthorized});
  const auto listed = [onSuccess](const std::vector<CloudFileInfo>& files) {
    Note(Format("Found {0} cloud save files", files.size()));
    onSuccess(files);
  };
  _service->Send("ListFiles", &CloudStore::ListFiles, listed, Logging(onError));
}

void PlayfabManager::DownloadSaveFile(const std::string& downloadUrl, OnCloudSuccess<Bytes> onSuccess,
                                      OnCloudError onError) {
  if (!isVerified()) return onError({PlayFabErrorCode::NotAuthorized});
  _service->Send("Get", &CloudStore::Get, onSuccess, Logging(onError), downloadUrl);
}

void PlayfabManager::GetUserData(std::vector<std::string> keys, OnCloudSuccess<CloudUserData> success,
                                 OnCloudError failed) {
  if (!_service->IsClientLoggedIn()) return failed({.message = "Client is not logged in"});
  _service->Send("GetUserData", &CloudStore::GetUserData, success, failed, keys);
}

void PlayfabManager::UpdateUserData(CloudUserData data, OnCloudSuccess<> success, OnCloudError failed) {
  if (!_service->IsClientLoggedIn()) return;
  if (!success) {
    success = [data] {
      std::string keys, values;
      for (const auto& [key, value] : data) {
        keys += key + ",";
        values += value + ",";
      }
      Log::Info("Upload of user data {0} with value {1} was successful", keys, values);
    };
  }
  if (!failed)
    failed = [](const PlayFabError& error) {
      Log::Error("Upload of user data failed with message: {0} ", error.message);
    };
  _service->Send("UpdateUserData", &CloudStore::UpdateUserData, success, failed, data);
}
