// The check after every login: it compares the two sides, and then uploads, downloads or asks the player.

#include <charconv>
#include <cstdio>
#include <ctime>

#include "common/scene/managers.h"
#include "engine/core/utf8.h"
#include "engine/os/preferences.h"
#include "flow/game.h"
#include "platform/cloud/checksum_record.h"
#include "platform/cloud/cloud_service.h"
#include "platform/cloud/login_screens.h"
#include "platform/cloud/playfab_manager.h"
#include "platform/cloud/save_resolve.h"
#include "routine/routine.h"
#include "saves/filer.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "saves/save_call.h"
#include "services/text/language.h"
#include "ui/menu/menu.h"
#include "world/biome/biome_data.h"
#include "world/challenge/challenge_holder.h"

namespace {

using Answer = SaveResolve::CloudResolveResult;

constexpr float UserDataSeconds = 5.f;
constexpr float ListingSeconds = 10.f;
// This paces the downloads and is not a time limit. After this long the next file is requested
// even if the last one has not arrived.
constexpr float SecondsBeforeNextDownload = 2.f;
/// Of the names that the cloud may list.
constexpr int MaxCampaignLands = 10;

/// Which island a file holds.
struct IslandName {
  bool isChallenge = false;
  // The campaign slot, or the challenge's id when isChallenge is set.
  int slotOrId = 0;
  int land = 0;
};

/// Only the exact name of one of this game's island files passes, so nothing else from the cloud becomes a path.
std::optional<IslandName> ParseIslandName(const std::string& name) {
  IslandName island;
  // The version number is matched but not stored, so a full match counts two values and not three.
  // Nine digits at most keep each value within an int. For example, "island-v3-ch7-l1" gives
  // challenge 7, land 1, and "island-v3-c0-l2" falls to the next pattern as slot 0, land 2.
  island.isChallenge = std::sscanf(name.c_str(), "island-v%*9d-ch%9d-l%9d", &island.slotOrId, &island.land) == 2;
  if (!island.isChallenge && std::sscanf(name.c_str(), "island-v%*9d-c%9d-l%9d", &island.slotOrId, &island.land) != 2)
    return std::nullopt;
  // The pattern also accepts a minus sign, so negative numbers have to be turned away here.
  if (island.slotOrId < 0 || island.land < 0) return std::nullopt;
  // Campaign lands run from 0 to 9. Challenges have no upper limit here, since their ids come from
  // the game's data.
  if (!island.isChallenge && (island.slotOrId >= GlobalSaveData::numCampaigns || island.land >= MaxCampaignLands))
    return std::nullopt;

  const IslandSaveData::FileProps props = island.isChallenge
                                              ? IslandSaveData::GetFilePropsForLand(-1, island.land, island.slotOrId)
                                              : IslandSaveData::GetFilePropsForLand(island.slotOrId, island.land, 0);
  // Building the name anew and comparing it catches what the patterns let pass, such as text after
  // the land number or a different version.
  return props.filename == name ? std::optional(island) : std::nullopt;
}

/// Besides our own form, those in which other regions write a date.
std::optional<DateTime> ParseCloudTimeStamp(const std::string& text) {
  if (const std::optional<DateTime> moment = Calendar::ParseIso(text); moment || text.empty()) return moment;
  Log::Error("Unable to read cloud time stamp: {0}, attempting different regions .. ", text);

  // The whole text must fit a form, so the first two do not collide. "03/04/2024 05:06:07 PM" is
  // read as 4 March, 17:06:07. Without the "PM" the first form fails, and the second reads 3
  // April, 05:06:07.
  constexpr std::pair<const char*, const char*> Forms[] = {{"en-US", "%m/%d/%Y %I:%M:%S %p"},
                                                           {"en-GB", "%d/%m/%Y %H:%M:%S"},
                                                           {"de-DE", "%d.%m.%Y %H:%M:%S"},
                                                           {"ja-JP", "%Y/%m/%d %H:%M:%S"},
                                                           {"sv-SE", "%Y-%m-%d %H:%M:%S"}};
  for (const auto& [culture, form] : Forms) {
    // Cleared for each form, because a failed attempt may leave some of the fields filled.
    std::tm parts{};
    const char* end = strptime(text.c_str(), form, &parts);
    if (!end || *end != '\0') continue;
    Log::Error("Successfully converted timestamp: {0} using culture: {1}", text, culture);
    // The parts are taken as UTC. Reading them in the device's own zone would shift the stamp and
    // make equal saves look different.
    return DateTime(std::chrono::seconds(timegm(&parts)));
  }
  return std::nullopt;
}

bool HasFile(std::span<const FileMetadata> files, const std::string& name) {
  return std::ranges::count(files, name, &FileMetadata::FileName) > 0;
}

/// Reads save files into a list.
struct LocalScan {
  /// Only a file that is missing counts as absent. One that cannot be read must not be deleted from the cloud.
  Routine::Steps Add(std::string name) {
    // The same name can come from the island loops and from the cloud's list. It is loaded and
    // listed once.
    if (HasFile(files, name)) co_return;
    LoadResult loaded;
    co_yield SaveCall::Await(loaded, Filer::TryLoad(), name);
    if (SaveLoadResultX::IsSuccess(loaded.result)) {
      PlayfabManager::ChecksumAndAddToList(name, loaded.stream, files);
    } else if (!SaveLoadResultX::IsMissing(loaded.result)) {
      failed = true;
    }
  }

  /// Up to the island count of the biome that is loaded.
  Routine::Steps AddCampaignIslands() {
    const Ref<BiomeData> biome = BiomeData::Current();
    if (!biome) co_return;
    // The limit itself is included: with a value of 5, lands 0 to 5 are tried in every slot. Names
    // without a file add nothing.
    const int lastLand = biome->MaxIslands();
    for (int slot = 0; slot < GlobalSaveData::numCampaigns; ++slot) {
      for (int land = 0; land <= lastLand; ++land)
        co_yield Add(IslandSaveData::GetFilePropsForLand(slot, land, 0).filename);
    }
  }

  Routine::Steps AddChallengeIslands() {
    if (!ChallengeHolder::Inst()) co_return;
    for (const auto& [id, challenge] : OrderedMap(ChallengeHolder::Inst()->challenges)) {
      // The number of lands is not known here, so the search ends at the first one that was not
      // added. With files for lands 0 and 1, land 2 is tried and ends the loop.
      for (int land = 0;; ++land) {
        const std::string name = IslandSaveData::GetFilePropsForLand(-1, land, id).filename;
        co_yield Add(name);
        if (!HasFile(files, name)) break;
      }
    }
  }

  // Belongs to the caller, and must outlive the scan's steps.
  std::vector<FileMetadata>& files;
  // Stays set once a file could not be read, and makes the whole comparison fail.
  bool failed = false;
};

// Saves one file with a title and details for the player. An island in slot 1 with land 3 gets the
// island title followed by "(Campaign 1) 3". A name that is not an island's keeps the global
// save's texts.
Routine::Steps WriteDownloaded(std::string name, Bytes content, SaveLoadResult& saved) {
  std::string title = Language::Get("systemGlobalSaveDataTitle");
  std::string details = Language::Get("systemGlobalSaveDataDetails");
  if (const std::optional<IslandName> island = ParseIslandName(name)) {
    title = Format(island->isChallenge ? "{0} (Challenge {1}) {2}" : "{0} (Campaign {1}) {2}",
                   Language::Get("systemIslandSaveDataTitle"), island->slotOrId, island->land);
    details = Language::Get("systemIslandSaveDataDetails");
  }
  co_yield SaveCall::Await(saved, Filer::TrySave(), name, title, details, content);
}

}  // namespace

/// The working values and the steps of one check.
struct PlayfabManager::SaveCheck {
  // Each step reads savesResult and may replace it for a later one, so the order counts: questions
  // first, then transfers, then failure. For example, equal stamps with different files become
  // ResolveNeeded, the answer Local makes that UploadNeeded, and the upload ends in UpToDate or
  // FailedInfo.
  Routine::Steps Run() {
    Menu::Inst()->SetLoadingPanel(true);
    co_yield Compare();
    Menu::Inst()->SetLoadingPanel(false);
    Note(Format("Cloud save resolver result: {0}", savesResult));

    // Equal time stamps do not prove equal files. If the contents differ, the player is asked
    // after all.
    if (savesResult == Result::UpToDate && !ChecksumRecord::CalculateFileDelta(*localFiles, *cloudFiles).empty())
      savesResult = Result::ResolveNeeded;
    if (savesResult == Result::ResolveNeeded) co_yield AskWhichSide();
    if (savesResult == Result::SaveVersionMismatch) co_yield AskAboutNewerVersion();
    if (savesResult == Result::UploadNeeded) co_yield Upload();
    if (savesResult == Result::DownloadNeeded) co_yield Download();

    // Comes last, so it also catches an upload or download that failed just above. All of these
    // end in an error screen and a logout.
    if (savesResult == Result::FailedInfo) {
      cloud.loginScreens->ShowError(LoginScreens::PLAYFAB_SOMETHING_WENT_WRONG);
      cloud.Logout(true);
    }
    // Download turns the panel on again, so it has to be hidden a second time.
    Menu::Inst()->SetLoadingPanel(false);
  }

  // Sets savesResult only when both the user data and the file lists have come. Any early end
  // leaves the initial FailedInfo, which Run answers with a logout.
  Routine::Steps Compare() {
    co_yield SaveCall::Await(localSaveExists, Filer::TryGetExists(), GlobalSaveDataFilename());
    // Gives a device that has no stamp yet one to compare, before Decide reads it.
    if (!Preferences::HasKey(SAVE_TIME_STAMP)) UpdateLocalTimestamp(Calendar::Now());

    const CloudReply<CloudUserData> userData;
    cloud.GetUserData({}, userData.OnSuccess(), userData.OnError());
    co_yield userData.WakingWithin(UserDataSeconds);
    if (userData.error()) Log::Error("{0}", userData.error()->message);
    if (!userData.succeeded()) co_return;

    co_yield cloud.tryGetCloudAndLocalSaves->Call(localFiles, cloudFiles);
    if (cloud.tryGetCloudAndLocalSaves->popReturnValue()) {
      savesResult = Decide(userData.answer());
    } else {
      Log::Error("Failed getting cloud and local saves, logging out of playfab!");
    }
  }

  // Logs why a result was chosen and hands it on, so that each decision fits in one return.
  // Ordinary outcomes are logged as errors too.
  static Result Because(const char* reason, Result result) {
    Log::Error(reason);
    return result;
  }

  // Tests from the most to the least restrictive: version, then transaction flag, then stamps.
  // Stamps are compared only if the cloud's last transaction was completed and both sides have one
  // that can be read.
  Result Decide(const CloudUserData& userData) {
    const std::string* version = userData.Find(CURRENT_CLOUD_SAVE_DATA_VERSION);
    if (version && !version->empty()) {
      int number = 0;
      const auto [end, error] = std::from_chars(version->data(), version->data() + version->size(), number);
      // The whole text has to be a number: "12" passes, while "12a" stops at the "a" and fails. A
      // missing or empty version skips the check.
      if (error != std::errc() || *end != '\0')
        return Because("The cloud's save version is not a number", Result::FailedInfo);
      if (number > GlobalSaveData::currentSaveDataVersion) {
        // This return comes before the usual reading of the stamps, and the player may still
        // choose to upload, which needs the local one.
        ReadTimeStamps(userData);
        return Because("Cloud saves have a higher version than local saves, allow user to decide what to do",
                       Result::SaveVersionMismatch);
      }
    }

    // A cloud without the flag counts as completed, and upper or lower case makes no difference.
    const std::string completed =
        userData.contains(TRANSACTION_STATUS) ? Utf8::ToLower(userData.at(TRANSACTION_STATUS)) : "true";
    if (completed != "true" && completed != "false")
      return Because("The cloud's transaction flag cannot be read", Result::FailedInfo);

    ReadTimeStamps(userData);
    // An interrupted transaction may have left the cloud half changed, so its stamp is not relied
    // on and the file lists decide.
    if (completed == "false") return Because("TRANSACTION FAILED TRY TO UPLOAD AGAIN", DecideByFiles());
    if (!userData.contains(SAVE_TIME_STAMP)) {
      // UpToDate is not final here: Run still compares the files, so cloud files without a stamp
      // lead to the question.
      return localSaveExists ? Because("SAVE TIME STAMP KEY WAS NOT FOUND UPLOAD NEEDED", Result::UploadNeeded)
                             : Because("NO LOCAL OR CLOUD SAVES WERE FOUND, DO NOTHING", Result::UpToDate);
    }
    if (!cloudSaveTimeStamp) return Because("SAVE TIME STAMP KEY WAS NOT FOUND UPLOAD NEEDED", DecideByFiles());
    if (!localSaveExists || !localSaveTimeStamp) return Because("FILE DOES NOT EXIST DOWNLOAD NEEDED", DecideByFiles());
    // Both stamps hold a value by now. A later one does not win by itself, since any difference
    // goes to the player.
    return cloudSaveTimeStamp == localSaveTimeStamp ? Because("STAMPS ARE SAME DO NOTHING", Result::UpToDate)
                                                    : Because("FILE MISSMATCH RESOLVE NEEDED", Result::ResolveNeeded);
  }

  void ReadTimeStamps(const CloudUserData& userData) {
    // The local stamp is read in ISO form only, while the cloud's may also be in a regional form.
    // A stamp that cannot be read stays empty.
    localSaveTimeStamp = Calendar::ParseIso(Preferences::GetString(SAVE_TIME_STAMP));
    if (const std::string* stamp = userData.Find(SAVE_TIME_STAMP)) cloudSaveTimeStamp = ParseCloudTimeStamp(*stamp);
  }

  /// When the time stamps cannot be trusted, nothing is overwritten without asking.
  Result DecideByFiles() const {
    // The global save file stands for its whole side. If it is missing here the result is a
    // download, if only the cloud lacks it an upload, and if both have it a question.
    if (!HasFile(*localFiles, GlobalSaveDataFilename())) return Result::DownloadNeeded;
    return HasFile(*cloudFiles, GlobalSaveDataFilename()) ? Result::ResolveNeeded : Result::UploadNeeded;
  }

  Routine::Steps AskWhichSide() {
    const auto screen = cloud.SaveResolveScreen->showSaveResolveScreen;
    co_yield screen->Call(Answer::None, cloudSaveTimeStamp.value_or(DateTime()),
                          localSaveTimeStamp.value_or(DateTime()));
    const Answer answer = screen->popReturnValue();
    // Any other answer becomes None, which no later step of Run handles, so both sides stay as
    // they are.
    savesResult = answer == Answer::Cloud   ? Result::DownloadNeeded
                  : answer == Answer::Local ? Result::UploadNeeded
                                            : Result::None;
  }

  // There is no download choice, because the cloud's files are newer than this game can handle. An
  // answer that is not handled here leaves SaveVersionMismatch as the result.
  Routine::Steps AskAboutNewerVersion() {
    const auto screen = cloud.SaveResolveScreen->showVersionResolveScreen;
    co_yield screen->Call(Answer::None);
    const Answer answer = screen->popReturnValue();
    if (answer == Answer::Local) savesResult = Result::UploadNeeded;
    if (answer == Answer::Logout || answer == Answer::ExitGame) cloud.Logout(true);
    if (answer == Answer::ExitGame) Application::Quit();
  }

  Routine::Steps Upload() {
    // The first list is the side to be changed and the second is what it should become. Here the
    // cloud follows the device, and Download swaps the two.
    ChecksumRecord::FileDelta delta = ChecksumRecord::CalculateFileDelta(*cloudFiles, *localFiles);
    // A device without saves has nothing that could replace the cloud's.
    if (localFiles->empty()) delta.filesToDelete.clear();

    // Every change carries the local time stamp, so that the next check finds the two sides equal.
    const DateTime stamp = localSaveTimeStamp.value_or(DateTime());
    cloud.BeginTransaction("UploadNeeded");
    for (const FileMetadata& file : delta.filesToUpdate) {
      cloud.AddEntryToQueue(PlayfabTransactionType::UploadFile, file.FileName, stamp, file.Data);
    }
    for (const std::string& name : delta.filesToDelete)
      cloud.AddEntryToQueue(PlayfabTransactionType::DeleteCloudFile, name, stamp);
    cloud.EndTransaction("UploadNeeded");

    co_yield cloud.waitForTransaction->Call();
    // Entries still queued after the wait mean that not everything reached the cloud.
    savesResult = cloud.HasTransactions() ? Result::FailedInfo : Result::UpToDate;
  }

  Routine::Steps Download() {
    const ChecksumRecord::FileDelta filesToDownload = ChecksumRecord::CalculateFileDelta(*localFiles, *cloudFiles);
    Menu::Inst()->SetLoadingPanel(true, true, true);

    // What comes from the cloud must not be mirrored back to it.
    bool replaced = false;
    cloud.SetFilerCallbacksActive(false);
    co_yield ReplaceLocalFiles(filesToDownload, replaced);
    // Must run on failure as well, or later local saves would no longer reach the cloud. That is
    // why the result is examined only afterwards.
    cloud.SetFilerCallbacksActive(true);
    savesResult = replaced ? Result::UpToDate : Result::FailedInfo;
    if (!replaced) co_return;

    // Taking over the cloud's stamp makes the next check find both sides equal. After a failure
    // the old stamp stays, so the difference is still noticed.
    UpdateLocalTimestamp(cloudSaveTimeStamp.value_or(DateTime()));
    // The running island is rebuilt from what came.
    if (!filesToDownload.filesToUpdate.empty() && Managers::InstExists()) Managers::Inst()->game->Reload();
  }

  /// Nothing is deleted until all that is to stay has arrived.
  Routine::Steps ReplaceLocalFiles(ChecksumRecord::FileDelta delta, bool& replaced) {
    if (!delta.filesToUpdate.empty()) {
      co_yield cloud.tryDownloadFiles->Call(delta.filesToUpdate);
      // Leaves replaced at false, so no local file is deleted after an incomplete download.
      if (cloud.tryDownloadFiles->popReturnValue() != Result::DownloadSuccess) co_return;
    }
    for (const std::string& name : delta.filesToDelete) {
      SaveLoadResult deleted{};
      co_yield SaveCall::Await(deleted, Filer::TryDelete(), name);
      if (!SaveLoadResultX::IsSuccess(deleted)) co_return;
    }
    replaced = true;
  }

  PlayfabManager& cloud;
  // Starts as a failure, so success has to be set explicitly.
  Result savesResult = Result::FailedInfo;
  bool localSaveExists = false;
  std::optional<DateTime> localSaveTimeStamp;
  std::optional<DateTime> cloudSaveTimeStamp;
  // Shared lists, filled by TryGetCloudAndLocalSaves_ and then read by the decisions and both
  // transfers.
  FileList localFiles = std::make_shared<std::vector<FileMetadata>>();
  FileList cloudFiles = std::make_shared<std::vector<FileMetadata>>();
};

ROUTINE(PlayfabManager::TryCheckSaves_).Waits(1);
Routine::Steps PlayfabManager::TryCheckSaves_(Routine::Return<Result>& result) {
  if (!isVerified()) co_yield result = Result::NotLoggedIn;
  if (!waitForTransaction->running()) co_yield waitForTransaction->Call();
  // Upload takes any entry left in the queue as a failure, so older ones must be gone before the
  // check starts.
  ClearTransactions();

  SaveCheck check{*this};
  co_yield check.Run();
  result = check.savesResult;
}

ROUTINE(PlayfabManager::TryGetCloudAndLocalSaves_).Waits(1).Slots("localFiles", "cloudFiles");
// Fills both lists for SaveCheck and returns false if either side could not be read completely. A
// partial list would be dangerous, because a file absent from one side may be deleted from the
// other.
Routine::Steps PlayfabManager::TryGetCloudAndLocalSaves_(FileList localFiles, FileList cloudFiles,
                                                         Routine::Return<bool>& result) {
  const CloudReply<std::vector<CloudFileInfo>> listing;
  GetSaveFilesMetadata(listing.OnSuccess(), listing.OnError());
  co_yield listing.WakingWithin(ListingSeconds);
  if (!listing.arrived()) OnGenericPlayfabError({.message = "Timeout while getting metafiles"});
  if (!listing.succeeded()) co_yield result = false;

  for (const CloudFileInfo& file : listing.answer()) {
    // Unknown names stay off the list, so they are neither downloaded nor deleted from the cloud.
    if (file.fileName != GlobalSaveDataFilename() && !ParseIslandName(file.fileName)) continue;
    cloudFiles->push_back(
        {.FileName = file.fileName, .Size = file.size, .ETagChecksum = file.checksum, .metaData = file});
  }

  LocalScan scan{*localFiles};
  co_yield scan.Add(GlobalSaveDataFilename());
  // A missing global save is a valid result with an empty list, as on a new device. One that
  // exists but cannot be read gives false.
  if (localFiles->empty()) co_yield result = !scan.failed;

  co_yield scan.AddCampaignIslands();
  co_yield scan.AddChallengeIslands();
  // Looks for local copies of cloud files that the loops above did not cover, such as islands
  // beyond the loaded biome's count. Otherwise an upload would take them for deleted and remove
  // them from the cloud.
  for (const FileMetadata& file : *cloudFiles) co_yield scan.Add(file.FileName);
  if (!scan.failed) ChecksumRecord::ValidateSaveFileMetaData(*localFiles);
  result = !scan.failed;
}

ROUTINE(PlayfabManager::TryDownloadFiles_).Waits(1).Slots("cloudFiles");
// Collects all files in memory and writes them only when every one has arrived, so a failed
// download leaves the local files untouched.
Routine::Steps PlayfabManager::TryDownloadFiles_(std::vector<FileMetadata> cloudFiles,
                                                 Routine::Return<Result>& result) {
  if (!isVerified()) co_yield result = Result::NotLoggedIn;

  // The answers come in their own time, and may outlast this routine.
  struct Arrivals {
    FileContents contents;
    std::vector<std::string> finished;  ///< In the order they came.
    int downloaded = 0;
    int errors = 0;
  };
  const auto arrivals = std::make_shared<Arrivals>();
  const int count = static_cast<int>(cloudFiles.size());
  for (int i = 0; i < count; ++i) {
    Menu::Inst()->UpdateLoadingPanelProgressBar(i, count);
    const std::string name = cloudFiles[i].FileName;
    // Counted before the request, so that an answer given during the call can be told apart. While
    // waiting, the answer to an earlier request also counts.
    const int answered = arrivals->downloaded + arrivals->errors;
    DownloadSaveFile(
        cloudFiles[i].metaData.downloadUrl,
        [arrivals, name](const Bytes& content) {
          arrivals->contents[name] = content;
          arrivals->finished.push_back(name);
          ++arrivals->downloaded;
          Note("Success in downloading save file: " + name);
        },
        [arrivals, name](const PlayFabError&) {
          ++arrivals->errors;
          Complain("Failed downloading save file: " + name);
        });
    // An answer given at once cannot wake the routine, which then waits the whole time.
    const bool answeredAtOnce = arrivals->downloaded + arrivals->errors > answered;
    co_yield Wait::Until().True([arrivals, answered, answeredAtOnce] {
      return !answeredAtOnce && arrivals->downloaded + arrivals->errors > answered;
    }) | Wait::For().RealSeconds(SecondsBeforeNextDownload);
  }
  // Covers requests that were still open when the loop moved on. One error is enough to stop
  // waiting, and an empty list passes at once.
  co_yield Wait::Until().True([arrivals, count] { return arrivals->errors > 0 || arrivals->downloaded == count; });
  if (arrivals->errors > 0) co_yield result = Result::DownloadFailed;

  result = Result::DownloadSuccess;
  for (const std::string& name : arrivals->finished) {
    SaveLoadResult saved{};
    co_yield WriteDownloaded(name, *arrivals->contents.Find(name), saved);
    // A failed write does not stop the remaining ones, but the overall result stays a failure.
    if (SaveLoadResultX::IsFailure(saved)) result = Result::DownloadFailed;
  }
  std::vector<CloudFileInfo> descriptions;
  for (const FileMetadata& file : cloudFiles) descriptions.push_back(file.metaData);
  // Recorded only when every file was written, so the stored metadata does not describe saves that
  // are not there.
  if (result == Result::DownloadSuccess) ChecksumRecord::SaveFileMetadataLocally(arrivals->contents, descriptions);
  Note(Format("Download saves result: {0}", result.value));
}

void PlayfabManager::ChecksumAndAddToList(const std::string& filename, const Bytes& stream,
                                          std::vector<FileMetadata>& list) {
  // Entries made here carry the file's bytes, which Upload needs. Those made from the cloud's
  // listing have only a size and a checksum.
  list.push_back({filename, stream, static_cast<int>(stream.size()), ChecksumRecord::GetMD5Hash(stream)});
}
