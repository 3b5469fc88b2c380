/*
 * Moves the global record between memory and its file, and removes or renames it together with the
 * island files that belong to it. The public entry points hand out handles to the private
 * routines, which wait on Filer through SaveCall. A load passes the bytes to Install, which checks
 * the version, parses, repairs and only then swaps the new record in. Deleting everything starts
 * with the islands and drops the record last, because the record tells how many lands a challenge
 * has.
 */
#include "engine/content/json.h"
#include "flow/loading/loader.h"
#include "platform/cloud/playfab_manager.h"
#include "saves/campaign_save_data.h"
#include "saves/filer.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "saves/protected_files.h"
#include "saves/save_call.h"
#include "services/text/language.h"
#include "world/challenge/challenge_holder.h"

using Routine::Return;
using Routine::Steps;
using Result = SaveLoadResult;

/// As much of the file as can be trusted to read the same in every version of the game.
struct GlobalSaveVersion {
  int serializedSaveDataVersion = 0;
};

REFLECT(GlobalSaveVersion) { FIELD(serializedSaveDataVersion); }

namespace {

constexpr int kMaxChallengeLands = 20;

/// The island files of one slot or challenge.
struct Islands {
  int campaign;
  int challengeId;
  // An exclusive end: the lands are 0 to landCount - 1. A slot has challengeId 0, and a challenge
  // has campaign -1.
  int landCount;
};

Islands OfSlot(int slot) { return {slot, 0, CampaignSaveData::MaxLands}; }

/// An endless challenge may have gone beyond the usual number.
Islands OfChallenge(int id) {
  // With 27 unlocked islands the count is 27; with 12, or with no run at all, it is 20.
  const CampaignSaveData* run = GlobalSaveData::loaded()->FindCampaignForChallengeId(id);
  return {GlobalSaveData::InvalidCampaignIndex, id, std::max(kMaxChallengeLands, run ? run->unlockedIslandCount() : 0)};
}

std::vector<Islands> AllIslands() {
  std::vector<Islands> all;
  for (int slot = 0; slot < GlobalSaveData::numCampaigns; ++slot) all.push_back(OfSlot(slot));
  // Challenges come from the holder and not from the record, so islands are covered even where the
  // record has no run. Without a holder only the slots are listed.
  if (const Ref<ChallengeHolder> holder = ChallengeHolder::Inst()) {
    for (const auto& [id, challenge] : holder->challenges) all.push_back(OfChallenge(id));
  }
  return all;
}

// A failure does not stop the loop, so as many islands as possible go. The flag lives in the
// caller's frame and is never reset here, so one flag can gather several calls.
Steps DeleteIslands(Islands islands, bool& anyFailed) {
  for (int land = 0; land < islands.landCount; ++land) {
    Result deletion{};
    co_yield SaveCall::Await(deletion, IslandSaveData::TryDelete(), islands.campaign, land, islands.challengeId);
    anyFailed |= SaveLoadResultX::IsFailure(deletion);
  }
}

/// Holds the cloud mirror back until a change of several files is complete.
class CloudTransaction {
 public:
  explicit CloudTransaction(std::string name) : _name(std::move(name)) {
    if (PlayfabManager::InstExists()) PlayfabManager::Inst()->BeginTransaction(_name);
  }
  CloudTransaction(const CloudTransaction&) = delete;
  ~CloudTransaction() {
    // The manager may have gone since the constructor ran, hence the second test. A destructor is
    // noexcept by default, so an exception that left it would end the program.
    if (PlayfabManager::InstExists()) Guarded(nullptr, [this] { PlayfabManager::Inst()->EndTransaction(_name); });
  }

 private:
  std::string _name;
};

}  // namespace

std::string GlobalSaveData::filename() {
  return Format("{0}global-v{1}", Loader::isDemo ? "demo-" : "", Filer::saveDataVersion);
}

std::string GlobalSaveData::title() { return Language::Get("systemGlobalSaveDataTitle"); }

std::string GlobalSaveData::details() { return Language::Get("systemGlobalSaveDataDetails"); }

const ISkeinReturn<Result>& GlobalSaveData::TryLoad() { return SaveCall::Shared<&GlobalSaveData::TryLoad_>(); }
const ISkeinReturn<Result>& GlobalSaveData::TrySave() { return SaveCall::Shared<&GlobalSaveData::TrySave_>(); }
const ISkeinReturn<Result>& GlobalSaveData::TryDelete() { return SaveCall::Shared<&GlobalSaveData::TryDelete_>(); }

const ISkeinReturn<int, Result>& GlobalSaveData::TryDeleteCampaign() {
  return SaveCall::Shared<&GlobalSaveData::TryDeleteCampaign_>();
}

const ISkeinReturn<int, Result>& GlobalSaveData::TryDeleteChallenge() {
  return SaveCall::Shared<&GlobalSaveData::TryDeleteChallenge_>();
}

ROUTINE(GlobalSaveData::TryLoad_).Waits(1);
Steps GlobalSaveData::TryLoad_(Return<Result>& result) {
  result = Result::None;
  LoadResult file;
  co_yield SaveCall::Await(file, Filer::TryLoad(), filename());
  result = SaveLoadResultX::IsFailure(file.result) ? file.result : Install(AsText(file.stream));
  // Noted before the event, so that a listener which saves at once already meets the file's new
  // state of protection.
  ProtectedFiles::NoteLoad(filename(), result.value);
  if (SaveLoadResultX::IsSuccess(result.value)) OnCurrentCampaignSwitch();
  if (!SaveLoadResultX::InvalidVersion(result.value)) Log::Info("GlobalSaveData {0}", result.value);
}

Result GlobalSaveData::Install(std::string_view json) {
  try {
    GlobalSaveVersion version;
    // The version is read alone first, because a newer layout might fail to parse and would then
    // be reported as corrupt. Version 9 and below go on, 10 is refused.
    Json::Read(json, version);
    if (version.serializedSaveDataVersion > currentSaveDataVersion) {
      Log::Error(
          "Trying to load save {0} which is of a newer version: {1} than ours: {2}, this is not allowed as it can "
          "cause crashes and data corruption!",
          filename(), version.serializedSaveDataVersion, currentSaveDataVersion);
      return Filer::LoadFail(Result::InvalidVersion);
    }
    auto record = std::make_unique<GlobalSaveData>();
    Json::Read(json, *record);
    // Repair may throw, so it comes before the swap: a file that fails here leaves the record in
    // use as it was.
    record->RepairAfterLoad();
    _loaded() = std::move(record);
    return Result::Load | Result::Success;
  } catch (const Json::Error& error) {
    Log::Error("{0}", error);
    Log::Error("GlobalSaveData loaded json: {0}", json);
    return Filer::LoadFail(Result::CorruptedData);
  } catch (const std::exception& error) {
    return Filer::LoadFail(Result::Subsystem, &error);
  }
}

void GlobalSaveData::RepairAfterLoad() {
  if (_currentCampaign < InvalidCampaignIndex || _currentCampaign >= numCampaigns) {
    throw Json::Error(Format("There is no campaign slot {0}", _currentCampaign));
  }
  // Grows the list but never shortens it. The new entries are null until the loop below fills
  // them.
  if (std::ssize(campaigns) < numCampaigns) campaigns.resize(numCampaigns);
  for (auto& campaign : campaigns) {
    if (!campaign) campaign = std::make_shared<CampaignSaveData>();
  }
  std::erase(challenges, nullptr);
  std::erase(persistentInGameTimers, nullptr);
  // The braces copy the two vectors, but the copied pointers share their records, so the repairs
  // reach the originals.
  for (const auto& records : {campaigns, challenges}) {
    for (const auto& campaign : records) {
      campaign->RepairAfterLoad();
      VerifySteeds(*campaign);
    }
  }
  prefs.RecoverAfterLoad();
}

ROUTINE(GlobalSaveData::TrySave_).Waits(1);
Steps GlobalSaveData::TrySave_(Return<Result>& result) {
  result = Result::None;
  if (loaded()->isClientDummy()) {
    Log::Error("Tried to save game while being client, this is not allowed \n printing stack trace: \n {0}",
               StackTrace::Capture());
    result = Result::Cancelled;
    co_return;
  }
  if (ProtectedFiles::RefusesSave(filename())) {
    result = Filer::SaveFail(Result::Subsystem);
    co_return;
  }
  loaded()->serializedSaveDataVersion = currentSaveDataVersion;
  loaded()->prefs.PrepareBeforeSave();
  // The record is turned into text before the wait begins, so changes made while the file is being
  // written have to wait for the next save.
  co_yield SaveCall::Await(result.value, Filer::TrySave(), filename(), title(), details(),
                           ToBytes(Json::Write(*loaded())));
  Log::Info("GlobalSaveData {0}", result.value);
}

ROUTINE(GlobalSaveData::TryDelete_).Waits(1);
Steps GlobalSaveData::TryDelete_(Return<Result>& result) {
  const CloudTransaction transaction("DeleteGlobalData");
  result = Result::None;
  bool anIslandStays = false;
  for (const Islands& islands : AllIslands()) co_yield DeleteIslands(islands, anIslandStays);
  co_yield SaveCall::Await(result.value, Filer::TryDelete(), filename());
  // One island left behind turns the whole answer into a failure, even when the global file itself
  // went.
  if (anIslandStays) result = Filer::DeleteFail(Result::Subsystem);
  Log::Info("GlobalSaveData {0}", result.value);
  ClearLoaded();
}

void GlobalSaveData::SetAsideAll() {
  for (const Islands& islands : AllIslands()) {
    for (int land = 0; land < islands.landCount; ++land)
      IslandSaveData::SetAside(islands.campaign, land, islands.challengeId);
  }
  if (!Filer::TrySetAside(filename())) Log::Error("Could not set '{0}' aside", filename());
  ClearLoaded();
}

ROUTINE(GlobalSaveData::TryDeleteCampaign_).Waits(1).Slots("campaignIndex");
Steps GlobalSaveData::TryDeleteCampaign_(int campaignIndex, Return<Result>&) {
  // loaded() would create a record, so _loaded() is tested first. With no record, or on a client,
  // nothing is deleted.
  if (!_loaded() || loaded()->isClientDummy()) co_return;
  const CloudTransaction transaction("DeleteCampaign");
  bool anIslandStays = false;
  co_yield DeleteIslands(OfSlot(campaignIndex), anIslandStays);
  // The slot gets an empty campaign and is not erased, since campaigns holds one entry for each
  // slot.
  loaded()->campaigns.at(campaignIndex) = std::make_shared<CampaignSaveData>();
  Result saved{};
  co_yield SaveCall::Await(saved, TrySave());
}

ROUTINE(GlobalSaveData::TryDeleteChallenge_).Waits(1).Slots("challengeID");
// The islands to delete are fixed before the first wait: with furthestUnlockedLand at 4 they are
// lands 0 to 4, and a run that is still new has none.
Steps GlobalSaveData::TryDeleteChallenge_(int challengeID, Return<Result>&) {
  const CampaignSaveData* run = _loaded() ? loaded()->FindCampaignForChallengeId(challengeID) : nullptr;
  if (!run) co_return;
  // The run's islands reach no further than the lands it has unlocked.
  const Islands islands{InvalidCampaignIndex, challengeID, run->isNew() ? 0 : run->furthestUnlockedLand + 1};
  const CloudTransaction transaction("DeleteChallenge");
  bool anIslandStays = false;
  co_yield DeleteIslands(islands, anIslandStays);
  auto& challenges = loaded()->challenges;
  // After the wait the run is compared by address and not read, because the record that owned it
  // may have been replaced.
  const auto found = std::ranges::find(challenges, run, &std::shared_ptr<CampaignSaveData>::get);
  if (found != challenges.end()) challenges.erase(found);
  Result saved{};
  co_yield SaveCall::Await(saved, TrySave());
}
