// The saves under the faults that a player's machine deals out: the game killed while it writes, a full disk, a file
// that cannot be read, and files that are damaged or come from another version.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/os/gzip.h"
#include "routine/events/skein_behaviour_time.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "saves/filer.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "support/testing.h"

namespace {

namespace fs = std::filesystem;
using Result = SaveLoadResult;

template <class Handle, class... Args>
auto Await(const Handle& routine, Args... args) {
  (void)routine->Start(args...);
  EXPECT_TRUE(RunUntil([&] { return routine->completed(); }));
  return routine->peekReturnValue();
}

int Code(Result result) { return static_cast<int>(result); }

std::string Packed(std::string_view json) { return std::string(AsText(Gzip::Compress(AsBytes(json)))); }

/// The storage of a desktop, in the test's home folder.
class SaveFaults : public testing::Test {
 protected:
  void SetUp() override {
    if (!SkeinBehaviourTime::anyExist()) SkeinBehaviourTime::CreateDefault();
    Filer::FlushFiler();
    const ISkeinReturn<bool> init = Filer::Init();
    (void)init->Start();
    ASSERT_TRUE(RunUntil([&] { return init->completed(); }));
    ASSERT_TRUE(init->peekReturnValue());
  }

  static fs::path Folder() { return Filer::folder(); }
  static std::string GlobalFile() { return GlobalSaveData::filename(); }
  static std::string IslandFile() { return IslandSaveData::GetFilePropsForLand(0, 0, 0).filename; }

  /// Both records of generation `n`: the island's play time and a value of the global record say which it is.
  static Result SaveGeneration(int n) {
    IslandSaveData::loaded()->playTimeDays = n;
    GlobalSaveData::loaded()->cursedChallengesCompleted = {n};
    const Result island = Await(IslandSaveData::TrySave(), 0, 0, 0);
    if (SaveLoadResultX::IsFailure(island)) return island;
    return Await(GlobalSaveData::TrySave());
  }

  /// The generations that load, of the island and of the global record; 0 for one that does not load.
  static std::pair<int, int> LoadGenerations() {
    GlobalSaveData::ClearLoaded();
    IslandSaveData::ClearLoaded();
    const Result island = Await(IslandSaveData::TryLoad(), 0, 0, 0);
    const Result global = Await(GlobalSaveData::TryLoad());
    const auto& cursed = GlobalSaveData::loaded()->cursedChallengesCompleted;
    return {island == (Result::Load | Result::Success) ? int(IslandSaveData::loaded()->playTimeDays) : 0,
            global == (Result::Load | Result::Success) && cursed.size() == 1 ? cursed[0] : 0};
  }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Write(const fs::path& file, std::string_view content) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }

  /// The names in the save folder, in order.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
  }

  /// Runs `body` in a child process, which ends as soon as it returns. The child's answer, or -1 if it died.
  static int InChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) std::_Exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// The child saves one generation after another as fast as it can, and is killed at a random moment. Whatever moment
// that was, both files load, and each holds the last generation that was saved whole or the one after it.
TEST_F(SaveFaults, KilledAtAnyMomentOfSavingTheLastGoodSaveLoads) {
  // A child may only be forked while nothing else runs in this process.
  ASSERT_EQ(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()), 1);
  ASSERT_EQ(Code(SaveGeneration(1)), 72);

  // How long a pair of saves takes here, so that the moments fall inside the writing and not only between.
  const auto start = std::chrono::steady_clock::now();
  for (int n = 2; n <= 5; ++n) ASSERT_EQ(Code(SaveGeneration(n)), 72);
  const auto pair = (std::chrono::steady_clock::now() - start) / 4;

  std::mt19937 random(30);
  int saved = 5;  // the last generation that both files hold whole
  int killedInTheMiddle = 0;
  for (int round = 0; round < 200; ++round) {
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(reports[0]);
      for (int n = saved + 1;; ++n) {
        if (SaveGeneration(n) != (Result::Save | Result::Success)) std::_Exit(1);
        if (write(reports[1], &n, sizeof n) != sizeof n) std::_Exit(1);
      }
    }
    close(reports[1]);
    const auto moment = std::uniform_int_distribution<int64_t>(0, 3 * pair.count())(random);
    std::this_thread::sleep_for(decltype(pair)(moment));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "The child stopped saving by itself, in round " << round;
    for (int n = 0; read(reports[0], &n, sizeof n) == sizeof n;) saved = n;
    close(reports[0]);

    const auto [island, global] = LoadGenerations();
    ASSERT_TRUE(island == saved || island == saved + 1) << "round " << round << ": island " << island;
    ASSERT_TRUE(global == saved || global == saved + 1) << "round " << round << ": global " << global;
    killedInTheMiddle += island != global;
    saved = std::min(island, global);
    for (const std::string& name : Names()) {
      ASSERT_TRUE(name == GlobalFile() || name == IslandFile() || name.ends_with(".tmp")) << name;
    }
  }
  // Some kills fell between the island and the global write, which is what the two loads must survive.
  EXPECT_GT(killedInTheMiddle, 0);
  // What a kill left half written is cleared by the next save.
  ASSERT_EQ(Code(SaveGeneration(saved + 1)), 72);
  EXPECT_EQ(Names(), (std::vector{GlobalFile(), IslandFile()}));
}

// A write that the disk refuses answers Save, Failure, Subsystem, and leaves the save that was there as it was.
TEST_F(SaveFaults, OnAFullDiskTheSaveFailsAndThePreviousOneStillLoads) {
  ASSERT_EQ(Code(SaveGeneration(1)), 72);
  const std::string global = Read(Folder() / GlobalFile());
  const std::string island = Read(Folder() / IslandFile());

  // The disk takes a few bytes of a file and no more.
  const int answers = InChild([] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit full{16, 16};
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 255;
    IslandSaveData::loaded()->playTimeDays = 2;
    GlobalSaveData::loaded()->cursedChallengesCompleted = {2};
    const int islandAnswer = Code(Await(IslandSaveData::TrySave(), 0, 0, 0));
    const int globalAnswer = Code(Await(GlobalSaveData::TrySave()));
    return (islandAnswer == 648 ? 1 : 0) | (globalAnswer == 648 ? 2 : 0);
  });
  EXPECT_EQ(answers, 3) << "1: the island answered 648, 2: the global record did";

  EXPECT_EQ(Read(Folder() / GlobalFile()), global);
  EXPECT_EQ(Read(Folder() / IslandFile()), island);
  EXPECT_EQ(Names(), (std::vector{GlobalFile(), IslandFile()}));
  EXPECT_EQ(LoadGenerations(), std::make_pair(1, 1));
}

// A save that cannot be read is neither replaced by a new one nor removed: saves over it are refused.
TEST_F(SaveFaults, AnUnreadableFileIsKeptAndNotSavedOver) {
  // A folder in the file's place cannot be read, whatever rights the player has.
  fs::create_directories(Folder() / GlobalFile() / "inside");
  fs::create_directories(Folder() / IslandFile() / "inside");
  LogCapture log;

  EXPECT_EQ(Code(Await(IslandSaveData::TryLoad(), 0, 0, 0)), 656);
  EXPECT_EQ(Code(Await(GlobalSaveData::TryLoad())), 656);
  EXPECT_EQ(Code(Await(IslandSaveData::TrySave(), 0, 0, 0)), 648);
  EXPECT_EQ(Code(Await(GlobalSaveData::TrySave())), 648);
  EXPECT_TRUE(fs::exists(Folder() / GlobalFile() / "inside"));
  EXPECT_TRUE(fs::exists(Folder() / IslandFile() / "inside"));

  // Once it reads again, it loads and may be saved over.
  fs::remove_all(Folder() / GlobalFile());
  GlobalSaveData::loaded()->cursedChallengesCompleted = {4};
  Write(Folder() / GlobalFile(), Json::Write(*GlobalSaveData::loaded()));
  EXPECT_EQ(Code(Await(GlobalSaveData::TryLoad())), 80);
  EXPECT_EQ(Code(Await(GlobalSaveData::TrySave())), 72);
}

// Each kind of file that a load may meet, and what it answers. Only a file that loads, or none, may be saved over.
TEST_F(SaveFaults, EachKindOfFileGetsItsAnswer) {
  IslandSaveData::loaded()->playTimeDays = 3;
  const std::string islandJson = Json::Write(*IslandSaveData::loaded());
  IslandSaveData::loaded()->playTimeDays = 0;
  const std::string newIslandJson = Json::Write(*IslandSaveData::loaded());
  const std::string oldGlobal = R"({"serializedSaveDataVersion":9})";

  struct Case {
    const char* what;
    bool isIsland;
    std::string content;
    int answer;
    bool mayBeSavedOver;
  };
  const Case cases[] = {
      {"a global record of this version", false, oldGlobal, 80, true},
      {"a global record of a newer version", false, R"({"serializedSaveDataVersion":10,"campaigns":[]})", 16528, false},
      {"garbage in the global file", false, "\x1f\x8b garbage", 2192, true},
      {"a slot that does not exist", false, R"({"serializedSaveDataVersion":9,"_currentCampaign":3})", 2192, true},
      {"a compressed island", true, Packed(islandJson), 80, true},
      {"an island that is not compressed", true, islandJson, 80, true},
      {"an island that was never played", true, Packed(newIslandJson), 1168, true},
      {"a cut-off island", true, Packed(islandJson).substr(0, 20), 2192, true},
  };
  LogCapture log;
  for (const Case& one : cases) {
    const std::string file = one.isIsland ? IslandFile() : GlobalFile();
    Write(Folder() / file, one.content);
    const Result answer = one.isIsland ? Await(IslandSaveData::TryLoad(), 0, 0, 0) : Await(GlobalSaveData::TryLoad());
    EXPECT_EQ(Code(answer), one.answer) << one.what;
    EXPECT_EQ(Read(Folder() / file), one.content) << one.what << " was changed by its load";

    const Result save = one.isIsland ? Await(IslandSaveData::TrySave(), 0, 0, 0) : Await(GlobalSaveData::TrySave());
    EXPECT_EQ(Code(save), one.mayBeSavedOver ? 72 : 648) << one.what;
    if (!one.mayBeSavedOver) EXPECT_EQ(Read(Folder() / file), one.content) << one.what << " was saved over";
    EXPECT_EQ(Code(Await(Filer::TryDelete(), file)), 96) << one.what;
  }
}

// An island file is read unpacked, or else as the plain text that older games wrote. Whichever fails, unpacking or
// reading what was unpacked, the file is read as it stands, and only what neither reads is damaged.
TEST_F(SaveFaults, AnIslandIsReadUnpackedOrElseAsPlainText) {
  IslandSaveData::loaded()->playTimeDays = 3;
  const std::string islandJson = Json::Write(*IslandSaveData::loaded());
  const struct {
    const char* what;
    std::string content;
    int answer;
    int readAsPlainText;
  } cases[] = {
      {"a packed island", Packed(islandJson), 80, 0},
      {"an island of plain text", islandJson, 80, 1},
      {"packed words that are no island", Packed("no island"), 2192, 1},
  };
  for (const auto& one : cases) {
    Write(Folder() / IslandFile(), one.content);
    LogCapture log;
    EXPECT_EQ(Code(Await(IslandSaveData::TryLoad(), 0, 0, 0)), one.answer) << one.what;
    EXPECT_EQ(log.Count("Exception during file decompression - assuming file is uncompressed"), one.readAsPlainText)
        << one.what;
  }
}

// An island that was never played is loaded as it is, with its objects, and answers that the island is missing, so
// that the game lays it out anew.
TEST_F(SaveFaults, AnIslandNeverPlayedIsLoadedWithItsObjectsAndAnswersMissing) {
  IslandSaveData island;
  island.objects.emplace_back().name = "Wall";
  Write(Folder() / IslandFile(), Packed(Json::Write(island)));
  LogCapture log;
  EXPECT_EQ(Code(Await(IslandSaveData::TryLoad(), 0, 0, 0)), 1168);
  EXPECT_EQ(log.Count("Detected a broken land 1, re-generating..."), 1);
  ASSERT_EQ(IslandSaveData::loaded()->objects.size(), 1u);
  EXPECT_EQ(IslandSaveData::loaded()->objects[0].name, "Wall");
}

// Deleting everything answers Delete, Failure, Subsystem when an island file stays, although the global file went:
// the player must not be told that his saves are gone while one is left.
TEST_F(SaveFaults, DeletingEverythingFailsWhileAnIslandStays) {
  ASSERT_EQ(Code(SaveGeneration(1)), 72);
  fs::remove(Folder() / IslandFile());
  fs::create_directories(Folder() / IslandFile() / "inside");  // a folder in its place cannot be deleted as a file
  LogCapture log;
  EXPECT_EQ(Code(Await(GlobalSaveData::TryDelete())), 672);
  EXPECT_FALSE(fs::exists(Folder() / GlobalFile()));
  EXPECT_TRUE(fs::exists(Folder() / IslandFile()));
}

// Deleting a challenge removes its first record, the one that the game plays, and writes the global record.
TEST_F(SaveFaults, DeletingAChallengeRemovesItsFirstRecord) {
  GlobalSaveData& global = *GlobalSaveData::loaded();
  for (const int days : {4, 9}) {
    global.challenges.push_back(std::make_shared<CampaignSaveData>());
    global.challenges.back()->challengeId = 5;
    global.challenges.back()->playTimeDays = days;
  }
  LogCapture log;
  Await(GlobalSaveData::TryDeleteChallenge(), 5);
  ASSERT_EQ(GlobalSaveData::loaded()->challenges.size(), 1u);
  EXPECT_EQ(GlobalSaveData::loaded()->challenges[0]->playTimeDays, 9);
  EXPECT_TRUE(fs::exists(Folder() / GlobalFile()));
}

// Deleting a slot removes every island of it, which a player chose, and nothing of the other slots. The slot's record
// reads as new, as after a save whose global write failed behind its island's: its islands go all the same, or the
// next campaign begun in the slot would find them.
TEST_F(SaveFaults, DeletingASlotRemovesItsIslandsAndNoOthers) {
  std::vector<std::string> kept;
  for (int slot = 0; slot < GlobalSaveData::numCampaigns; ++slot) {
    for (int land = 0; land < CampaignSaveData::MaxLands; ++land) {
      const std::string file = IslandSaveData::GetFilePropsForLand(slot, land, 0).filename;
      Write(Folder() / file, "island");
      if (slot != 1) kept.push_back(file);
    }
  }
  ASSERT_EQ(Code(Await(GlobalSaveData::TrySave())), 72);
  kept.push_back(GlobalFile());
  std::ranges::sort(kept);

  EXPECT_EQ(Code(Await(GlobalSaveData::TryDeleteCampaign(), 1)), 0);
  EXPECT_EQ(Names(), kept);
}

}  // namespace
