/*
 * Names an island's file and loads, saves, deletes or probes it through Filer. The public Try
 * functions hand out shared handles to the private routines, which compute the file name, await
 * the Filer call and leave the outcome in result. A load goes on through Install and Parse into
 * loaded(), and its verdict is noted in ProtectedFiles, which TrySave_ asks before it writes. The
 * isSavingGame flag, held by SavingScope, keeps saves from overlapping each other and
 * TrySaveToStream.
 */
#include <regex>

#include "engine/os/files.h"
#include "engine/os/gzip.h"
#include "flow/loading/loader.h"
#include "platform/engagement.h"
#include "saves/campaign_save_data.h"
#include "saves/filer.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "saves/protected_files.h"
#include "saves/save_call.h"
#include "services/text/language.h"
#include "world/challenge/challenge_data.h"
#include "world/challenge/challenge_holder.h"

using Routine::Return;
using Routine::Steps;
using Result = SaveLoadResult;

namespace {

constexpr const char* kPrebuiltEnding = ".island";

/// Holds `isSavingGame` for as long as its routine's frame lives, however that ends.
struct SavingScope {
  SavingScope() { IslandSaveData::isSavingGame = true; }
  SavingScope(const SavingScope&) = delete;
  ~SavingScope() { IslandSaveData::isSavingGame = false; }
};

/// The island that a challenge comes with; missing data when it has none.
LoadResult LoadPrebuilt(int challengeId, int land) {
  const Ref<ChallengeData> challenge =
      ChallengeHolder::Inst() ? ChallengeHolder::Inst()->ChallengeDataForID(challengeId) : nullptr;
  const std::string file =
      challenge && challenge->isPrebuilt ? Content::FileOf(challenge->GetSreamPath(land), kPrebuiltEnding) : "";
  if (file.empty()) return {Filer::LoadFail(Result::MissingData)};
  try {
    return {Result::Load | Result::Success, Files::Read(file)};
  } catch (const std::system_error& error) {
    return {Filer::LoadFail(Result::Subsystem, &error)};
  }
}

/// The record of a file that is packed, or else of one written as plain text.
IslandSaveData Parse(ByteView file) {
  // The fallback also runs when decompression worked but the JSON was bad. The file is then read
  // once more as plain text, and the error from that second reading is the one the caller gets.
  try {
    return IslandSaveData::CreateFromStream(Gzip::Decompress(file));
  } catch (const std::exception&) {
    Log::Error("Exception during file decompression - assuming file is uncompressed");
    return IslandSaveData::CreateFromStream(file);
  }
}

}  // namespace

IslandSaveData::FileProps IslandSaveData::GetFilePropsForLand(int campaignIndex, int land, int challengeId) {
  const std::string title = Language::Get("systemIslandSaveDataTitle");
  // A challenge id above 0 wins even over a valid campaign. Challenge 2 on land 1 gives a name
  // ending in -ch2-l1 and a title ending in (Challenge 3) 1, since titles count challenges from 1.
  if (campaignIndex < 0 || challengeId > 0) {
    return {Format("island-v{0}-ch{1}-l{2}", Filer::saveDataVersion, challengeId, land),
            Format("{0} (Challenge {1}) {2}", title, challengeId + 1, land)};
  }
  if (challengeId < 0 || campaignIndex >= GlobalSaveData::numCampaigns || land < 0 ||
      land >= CampaignSaveData::MaxLands) {
    Log::Error("File props fail for land:{0} challenge id: {1} campaign index: {2}", land, challengeId, campaignIndex);
    return {};
  }
  // The prefix is {3}, first in the name though passed last. Campaign 0 on land 3 gives a name
  // ending in -c0-l3 and a title ending in (Campaign 1) 3.
  return {
      Format("{3}island-v{0}-c{1}-l{2}", Filer::saveDataVersion, campaignIndex, land, Loader::isDemo ? "demo-" : ""),
      Format("{0} (Campaign {1}) {2}", title, campaignIndex + 1, land)};
}

IslandSaveData::FileProps IslandSaveData::currentFileProps() {
  const CampaignSaveData* campaign = CampaignSaveData::current();
  if (!campaign) return {};
  return GetFilePropsForLand(GlobalSaveData::loaded()->currentCampaign(), campaign->currentLand, campaign->challengeId);
}

std::string IslandSaveData::details() { return Language::Get("systemIslandSaveDataDetails"); }

bool IslandSaveData::IsValidPath(std::string_view path) {
  // The doubled braces come out of Format as {1,2}. The search may match inside the name, so demo-
  // in front is accepted, while -ch fails because a digit must follow the c.
  static const std::regex pattern(Format(R"(island-v{0}-c\d-l\d{{1,2}})", Filer::saveDataVersion));
  const std::filesystem::path file(path);
  // The extension test turns away the .bad copies that SetAside leaves.
  return !file.has_extension() && std::regex_search(file.filename().string(), pattern);
}

const ISkeinReturn<int, int, int, Result>& IslandSaveData::TryLoad() {
  return SaveCall::Shared<&IslandSaveData::TryLoad_>();
}
const ISkeinReturn<int, int, int, Result>& IslandSaveData::TrySave() {
  return SaveCall::Shared<&IslandSaveData::TrySave_>();
}
const ISkeinReturn<int, int, int, Result>& IslandSaveData::TryDelete() {
  return SaveCall::Shared<&IslandSaveData::TryDelete_>();
}
const ISkeinReturn<int, int, bool>& IslandSaveData::TryGetExists() {
  return SaveCall::Shared<&IslandSaveData::TryGetExists_>();
}

ROUTINE(IslandSaveData::TryLoad_).Waits(1).Slots("campaignIndex", "land", "challengeId");
Steps IslandSaveData::TryLoad_(int campaignIndex, int land, int challengeId, Return<Result>& result) {
  result = Result::None;
  const std::string filename = GetFilePropsForLand(campaignIndex, land, challengeId).filename;
  LoadResult file;
  co_yield SaveCall::Await(file, Filer::TryLoad(), filename);
  // A challenge's own saved file takes precedence over the prebuilt island. With id 0 a missing
  // file stays missing.
  if (SaveLoadResultX::IsMissing(file.result) && challengeId != 0) file = LoadPrebuilt(challengeId, land);
  result = SaveLoadResultX::IsFailure(file.result) ? file.result : Install(file.stream);
  // Noted after Install, so content that was read but could not be parsed counts as a failed load
  // too.
  ProtectedFiles::NoteLoad(filename, result.value);
  Log::Info("IslandSaveData {0}", result.value);
}

Result IslandSaveData::Install(ByteView file) {
  try {
    *loaded() = Parse(file);
  } catch (const Json::Error& error) {
    Log::Error("{0}", error);
    Log::Error("IslandSaveData loaded json: [missing]");
    return Filer::LoadFail(Result::CorruptedData);
  } catch (const std::exception& error) {
    return Filer::LoadFail(Result::Subsystem, &error);
  }
  // A record with no play time is reported as missing, although it has already replaced the island
  // in use.
  if (!loaded()->isNew()) return Result::Load | Result::Success;
  Log::Error("Detected a broken land 1, re-generating...");
  return Filer::LoadFail(Result::MissingData);
}

ROUTINE(IslandSaveData::TrySave_).Waits(1).Slots("campaign", "land", "challengeId");
Steps IslandSaveData::TrySave_(int campaign, int land, int challengeId, Return<Result>& result) {
  result = Result::None;
  const FileProps props = GetFilePropsForLand(campaign, land, challengeId);
  while (isSavingGame) co_yield Wait::ForUpdate;
  // No yield lies between finding the flag clear and setting it, so two waiting saves cannot both
  // go on. The scope lives in the routine's frame and holds through the awaited write.
  const SavingScope saving;

  Bytes buffer;
  // Stamped before Pack copies the record, so the file carries the current revision.
  loaded()->UpdateSavedWithRevisions();
  if (GlobalSaveData::loaded()->isClientDummy()) {
    result = Filer::SaveFail(Result::Cancelled);  // the host's island must not land in one of this player's slots
  } else if (ProtectedFiles::RefusesSave(props.filename)) {
    result = Filer::SaveFail(Result::Subsystem);
  } else if (!Guarded(nullptr, [&] { buffer = Pack(false); })) {
    result = Filer::SaveFail(Result::CorruptedData);
  } else if (Engagement::InstExists() && !Engagement::Inst()->UserIndexUpToDate()) {
    result = Filer::SaveFail(Result::Cancelled);
  } else {
    co_yield SaveCall::Await(result.value, Filer::TrySave(), props.filename, props.title, details(), std::move(buffer));
  }
  Log::Info("IslandSaveData {0}", result.value);
}

ROUTINE(IslandSaveData::TryDelete_).Waits(1).Slots("campaign", "land", "challengeId");
Steps IslandSaveData::TryDelete_(int campaign, int land, int challengeId, Return<Result>& result) {
  Log::Info("Try delete campaign: {0} challenge: {1} land: {2}", campaign, challengeId, land);
  result = Result::None;
  const std::string filename = GetFilePropsForLand(campaign, land, challengeId).filename;
  bool exists = false;
  co_yield SaveCall::Await(exists, Filer::TryGetExists(), filename);
  if (!exists) {
    // Without a file there is nothing left to protect, so the name may be saved to again.
    ProtectedFiles::Release(filename);
    result = Result::Cancelled;
    co_return;
  }
  co_yield SaveCall::Await(result.value, Filer::TryDelete(), filename);
  Log::Info("IslandSaveData {0}", result.value);
}

ROUTINE(IslandSaveData::TryGetExists_).Waits(1).Slots("campaign", "land");
Steps IslandSaveData::TryGetExists_(int campaign, int land, Return<bool>& result) {
  // The 0 is the challenge id, so for a valid campaign this asks about the campaign's own island.
  co_yield SaveCall::Await(result.value, Filer::TryGetExists(), GetFilePropsForLand(campaign, land, 0).filename);
}

bool IslandSaveData::SetAside(int campaignIndex, int land, int challengeId) {
  return Filer::TrySetAside(GetFilePropsForLand(campaignIndex, land, challengeId).filename);
}
