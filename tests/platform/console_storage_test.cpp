#include <filesystem>

#include "engine/os/device.h"
#include "platform/playstation/ps4_save_manager.h"
#include "platform/service_line.h"
#include "platform/xbox/xbox_manager.h"
#include "routine/events/skein_behaviour_time.h"
#include "routine/routine.h"
#include "saves/filer.h"
#include "support/testing.h"

namespace {

using Result = SaveLoadResult;

/// The start screen's object, which carries the storage agents, with the agent of the platform under test.
Ref<SceneObject> SpawnAgent(RuntimePlatform platform, std::string_view agent) {
  if (!SkeinBehaviourTime::anyExist()) SkeinBehaviourTime::CreateDefault();
  Device::setPlatform(platform);
  return Spawn("{extends: Prefabs/Managers/Engagement, name: Engagement, components: {" + std::string(agent) +
               ": {}}}");
}

/// The facade chooses the agent and prepares it.
void InitFiler() {
  Filer::FlushFiler();
  const ISkeinReturn<bool> init = Filer::Init();
  (void)init->Start();
  ASSERT_TRUE(RunUntil([&] { return init->completed(); }));
  ASSERT_TRUE(init->peekReturnValue());
}

template <class Handle, class... Args>
auto Await(const Handle& routine, Args... args) {
  (void)routine->Start(args...);
  EXPECT_TRUE(RunUntil([&] { return routine->completed(); }));
  return routine->peekReturnValue();
}

Result Save(const std::string& file, std::string_view text) {
  return Await(Filer::TrySave(), file, std::string("Title"), std::string("Details"), ToBytes(text));
}
LoadResult Load(const std::string& file) { return Await(Filer::TryLoad(), file); }
Result Delete(const std::string& file) { return Await(Filer::TryDelete(), file); }

/// The console's storage is opened for whoever is signed in when the facade starts.
void StartXbox() {
  SpawnAgent(RuntimePlatform::XboxOne, "XboxManager");
  XboxServices::Inst().SignIn({.Id = 7, .UID = "2533274792", .GameDisplayName = "Ruler"});
  RunFrames(2);
  InitFiler();
}

TEST(XboxStorage, SavesLoadsAndDeletesOneBlobForEachFile) {
  StartXbox();
  EXPECT_EQ(XboxManager::Inst()->GetUserID(), "7");

  EXPECT_EQ(static_cast<int>(Save("global-v35", "settings")), 72);
  const LoadResult loaded = Load("global-v35");
  EXPECT_EQ(static_cast<int>(loaded.result), 80);
  EXPECT_EQ(AsText(loaded.stream), "settings");
  EXPECT_TRUE(Await(Filer::TryGetExists(), std::string("global-v35")));
  EXPECT_EQ(static_cast<int>(Delete("global-v35")), 96);
  EXPECT_EQ(Load("global-v35").result, Result::Load | Result::Failure | Result::MissingData)
      << "in neither space, it is missing";
}

TEST(XboxStorage, AFileOfTheEarlierLayoutIsStillReadAndDeleted) {
  StartXbox();
  const XboxStorageSpace legacy{7, "island-v35-c0-l1"};
  XboxServices::Inst().blobs(legacy)["island-v35-c0-l1"] = ToBytes("old island");

  EXPECT_EQ(AsText(Load("island-v35-c0-l1").stream), "old island");
  EXPECT_TRUE(Await(Filer::TryGetExists(), std::string("island-v35-c0-l1")));
  EXPECT_EQ(static_cast<int>(Delete("island-v35-c0-l1")), 96);
  EXPECT_TRUE(XboxServices::Inst().blobs(legacy).empty());
}

TEST(XboxStorage, WithoutAUserASaveWritesNothingAndSaysSoAndALoadFindsNothing) {
  // The user goes after the facade has started.
  StartXbox();
  XboxManager::Inst()->InvalidateCurrentUser();
  EXPECT_EQ(Save("global-v35", "settings"), Filer::SaveFail(Result::MissingData));
  EXPECT_TRUE(XboxServices::Inst().blobs({7, XboxManager::CONNECTED_STORAGE_NAME}).empty());
  EXPECT_EQ(static_cast<int>(Load("global-v35").result), 1168);
  EXPECT_EQ(static_cast<int>(Delete("global-v35")), 1184);
}

/// A save whose request the platform never answers gives up after five seconds of game time.
void ExpectAnUnansweredSaveToFailAfterFiveSeconds(std::string_view request) {
  ServiceLine::Script(std::string(request), {.silent = true});
  const auto& save = Filer::TrySave();
  (void)save->Start(std::string("global-v35"), std::string(), std::string(), ToBytes("settings"));
  RunSeconds(4.8f);
  EXPECT_FALSE(save->completed());
  RunSeconds(0.4f);
  ASSERT_TRUE(save->completed());
  EXPECT_EQ(static_cast<int>(save->peekReturnValue()), 648);
}

TEST(XboxStorage, ASaveThatTheConsoleNeverAnswersFailsAfterFiveSeconds) {
  StartXbox();
  ExpectAnUnansweredSaveToFailAfterFiveSeconds("Xbox.Submit");
}

/// An answer that comes after its operation gave up leaves the next operation to wait for its own.
void ExpectALateAnswerToLeaveTheNextSaveToItsOwn(std::string_view request) {
  ServiceLine::Script(std::string(request), {.delay = 6.f});
  EXPECT_EQ(static_cast<int>(Save("global-v35", "first")), 648);
  ServiceLine::Script(std::string(request), {.delay = 3.f});
  EXPECT_EQ(static_cast<int>(Save("global-v35", "second")), 72);
  EXPECT_EQ(AsText(Load("global-v35").stream), "second");
}

TEST(XboxStorage, AnAnswerAfterItsTimeLimitLeavesTheNextOperationToItsOwn) {
  StartXbox();
  ExpectALateAnswerToLeaveTheNextSaveToItsOwn("Xbox.Submit");
}

TEST(PS4Storage, KeepsEachFileInASlotOfItsName) {
  SpawnAgent(RuntimePlatform::PS4, "PS4SaveManager");
  InitFiler();
  EXPECT_EQ(PS4SaveManager::SlotName("island_v35_c0.dat"), "islandv35c0");
  EXPECT_EQ(PS4SaveManager::SlotName("global-v35"), "global-v35");

  EXPECT_EQ(static_cast<int>(Save("global-v35", "settings")), 72);
  EXPECT_TRUE(PS4SavedGames::Inst().slots.contains("global-v35"));
  // The system shows the slot with the save's title and details, and the game's picture beside them.
  PS4SavedGames::SlotDetails details;
  ASSERT_EQ(PS4SavedGames::Inst().GetDetails({.dirName = "global-v35"}, details), 0);
  EXPECT_EQ(details.title, "Title");
  EXPECT_EQ(details.detail, "Details");
  EXPECT_EQ(std::filesystem::path(details.iconPath).filename(), "SaveIcon.png");
  EXPECT_TRUE(std::filesystem::is_regular_file(details.iconPath)) << details.iconPath;
  const LoadResult loaded = Load("global-v35");
  EXPECT_EQ(static_cast<int>(loaded.result), 80);
  EXPECT_EQ(AsText(loaded.stream), "settings");
  EXPECT_TRUE(Await(Filer::TryGetExists(), std::string("global-v35")));
  EXPECT_EQ(static_cast<int>(Delete("global-v35")), 96);
  EXPECT_FALSE(Await(Filer::TryGetExists(), std::string("global-v35")));
  EXPECT_EQ(Load("global-v35").result, Result::Load | Result::Failure | Result::MissingData);
}

TEST(PS4Storage, TheServicesRefusalsBecomeTheirReasons) {
  SpawnAgent(RuntimePlatform::PS4, "PS4SaveManager");
  InitFiler();
  using Kind = PS4SavedGames::MessageKind;
  const std::pair<Kind, Result> refusals[] = {{Kind::NoSpace, Result::InsufficientSpace},
                                              {Kind::Cancelled, Result::Cancelled},
                                              {Kind::SaveError, Result::Subsystem}};
  for (const auto& [kind, reason] : refusals) {
    ServiceLine::Script("PS4.Save", {.error = static_cast<uint32_t>(kind)});
    EXPECT_EQ(Save("global-v35", "settings"), Result::Save | Result::Failure | reason);
  }
  ServiceLine::Script("PS4.Load", {.error = static_cast<uint32_t>(Kind::LoadCorrupted)});
  EXPECT_EQ(Load("global-v35").result, Result::Load | Result::Failure | Result::CorruptedData);
}

// A request that the service cannot take ends its operation at once as the service's failure, and the next one goes on.
TEST(PS4Storage, ARequestThatCannotBeMadeFailsItsOperation) {
  SpawnAgent(RuntimePlatform::PS4, "PS4SaveManager");
  InitFiler();
  for (const char* request : {"PS4.Save", "PS4.Load", "PS4.Delete"}) ServiceLine::Script(request, {.raises = true});
  const LogCapture log;
  EXPECT_EQ(Save("global-v35", "settings"), Filer::SaveFail(Result::Subsystem));
  EXPECT_EQ(Load("global-v35").result, Filer::LoadFail(Result::Subsystem));
  EXPECT_EQ(Delete("global-v35"), Filer::DeleteFail(Result::Subsystem));
  EXPECT_EQ(log.Count("The service could not take"), 3) << "each failure passes on what went wrong";
  EXPECT_EQ(static_cast<int>(Save("global-v35", "settings")), 72) << "the next save goes through";
}

/// Answers a save while it is still being asked for, as a service may.
void SaveAtOnce(std::string_view request) {
  if (request == "PS4.Save") PS4SavedGames::Inst().OnGameSaved({.kind = PS4SavedGames::MessageKind::GameSaved});
}

// A message that comes while the request is being made is read at once: the save ends without waiting a frame.
TEST(PS4Storage, AMessageThatComesWithTheRequestIsReadAtOnce) {
  const Ref<SceneObject> engagement = SpawnAgent(RuntimePlatform::PS4, "PS4SaveManager");
  InitFiler();
  ServiceLine::Script("PS4.Save", {.silent = true});
  ServiceLine::OnRequest.Subscribe(&SaveAtOnce);
  const auto save = engagement->GetComponent<PS4SaveManager>()->TrySaveRoutine();
  (void)save->Start(std::string("global-v35"), std::string("Title"), std::string("Details"), ToBytes("settings"));
  ServiceLine::OnRequest.Unsubscribe(&SaveAtOnce);
  ASSERT_TRUE(save->completed());
  EXPECT_EQ(static_cast<int>(save->peekReturnValue()), static_cast<int>(Result::Save | Result::Success));
}

TEST(PS4Storage, ASaveThatTheServiceNeverAnswersFailsAfterFiveSeconds) {
  SpawnAgent(RuntimePlatform::PS4, "PS4SaveManager");
  InitFiler();
  ExpectAnUnansweredSaveToFailAfterFiveSeconds("PS4.Save");
}

// No operation listens beyond its own end, the one that gave up included: the service's answers name no request, so a
// handler left behind would hear every later one.
TEST(PS4Storage, AnAnswerAfterItsTimeLimitLeavesTheNextOperationToItsOwn) {
  SpawnAgent(RuntimePlatform::PS4, "PS4SaveManager");
  InitFiler();
  ExpectALateAnswerToLeaveTheNextSaveToItsOwn("PS4.Save");
  const PS4SavedGames& service = PS4SavedGames::Inst();
  for (const Event<const PS4SavedGames::Message&>* answers :
       {&service.OnGameSaved, &service.OnSaveError, &service.OnGameLoaded, &service.OnLoadError, &service.OnLoadNoData})
    EXPECT_TRUE(answers->empty()) << "an operation still listens after its end";
}

}  // namespace
