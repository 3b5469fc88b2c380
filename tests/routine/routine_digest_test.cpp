/*
 * Checks the text description of routine descriptors, the digest file built from many of them, and
 * the descriptor made on demand for a routine that no row declares. Hand-made rows go into
 * IteratorMethodInfo, which describes and hashes one, and into UpdateAssembly, which writes the
 * file with a hash on its first line so that a later run over the same rows can be skipped. The
 * routines of Abacus run in a spawned object, which needs the frame driver to exist first.
 */
#include <filesystem>
#include <fstream>

#include "routine/events/skein_behaviour_time.h"
#include "routine/routine.h"
#include "routine/support/analysis.h"
#include "support/testing.h"

namespace {

namespace Assemblies = SkeinDynamicSupportAssemblies;
using SkeinDynamicSupport::IServer;
using SkeinDynamicSupport::IteratorMethodInfo;

void EnsureDriver() {
  if (!SkeinBehaviourTime::default_()) SkeinBehaviourTime::CreateDefault();
}

// A file that cannot be opened reads as an empty text, so a missing digest fails the checks on its
// contents and not this call.
std::string Read(const std::string& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Without a line break find gives npos, and substr returns the whole text; a text that begins with
// a line break gives an empty line.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Gives each number a type of its own, so that hand-made rows can differ in their type key without
// a routine behind them.
template <int>
struct Tag {};

/// A declared row, as a routine's declaration would make it.
template <int N>
std::shared_ptr<IServer> Row(std::string_view qualifiedName, std::string defaultText = "0") {
  auto server = std::make_shared<IServer>(typeid(Tag<N>), qualifiedName);
  // Has to match the one argument slot added below; a row that counts more arguments than it has
  // slots makes the digest run fail.
  server->argCount = 1;
  server->slots.push_back({"arg0", "int", &typeid(int), nullptr, std::move(defaultText)});
  return server;
}

}  // namespace

/// The routines of these tests, beside the game's.
class Abacus : public Component {
 public:
  enum class State { Count = 1, Rest = 2 };

  Routine::Steps Loiter();
  Routine::Steps Outlive();
  /// Declared by no row: its descriptor is made the first time it is created.
  Routine::Steps Unlisted(int amount, Routine::Return<int>& result);

  struct Odd;

  int total = 0;
};

REFLECT(Abacus, Component) {}

ROUTINE(Abacus::Loiter);
Routine::Steps Abacus::Loiter() { co_yield Wait::For().Seconds(100.f); }

ROUTINE(Abacus::Outlive).NoOwner();
Routine::Steps Abacus::Outlive() { co_yield Wait::For().Seconds(100.f); }

// Writes its result on both sides of the wait: for 21 it holds 21 while waiting and 42 after the
// end, which shows how far the body has come.
Routine::Steps Abacus::Unlisted(int amount, Routine::Return<int>& result) {
  result = amount;
  co_yield Wait::For().Seconds(100.f);
  result = amount * 2;
}

/// States whose declared ids break the rules of a goto table.
struct Abacus::Odd : Routine::StateObject<Abacus> {
  struct Locals {
    int seen = 0;
  } locals;

  // Two of the four sections have ids that cannot serve as gotos: 3 has two bits set, and the last
  // repeats the 1 of the first.
  static void Declare(Routine::Declaration<Odd> routine) {
    routine.Logged()
        .Local<&Locals::seen>()
        .Section<&Odd::Count>(State::Count)
        .Section<&Odd::Twice>(3)
        .Section<&Odd::Rest>(State::Rest)
        .Section<&Odd::Again>(State::Count);
  }

  Routine::Steps Count() { co_return; }
  Routine::Steps Twice() { co_return; }
  Routine::Steps Rest() { co_return; }
  Routine::Steps Again() { co_return; }
};

TEST(RoutineDigest, ADeclaredGotoThatIsNotASingleBitOfItsOwnIsNoState) {
  const auto odd = Routine::Detail::Analyse<Abacus::Odd>();
  EXPECT_EQ(odd.GetGotoPCFromID(3), IServer::EndedPC);
  EXPECT_EQ(odd.GetGotoPCFromID(1), 1) << "the first section with the id keeps it";
  EXPECT_EQ(odd.GetGotoNameFromID(2), "Rest");
  // The refused ids are listed in the order of their sections, the repeated one by its value.
  EXPECT_THAT(odd.rejectedGotoIds, testing::ElementsAre(3, 1));

  const IteratorMethodInfo info(std::make_shared<IServer>(odd));
  ASSERT_TRUE(info.gotos);
  EXPECT_EQ((*info.gotos)[0], (SkeinDynamicSupport::GotoInfo{1, 1, "Count"}));
  // The entries are id, resume point and name. A refused section keeps its place in the body, so
  // Rest resumes at 5 although it comes second in the table.
  EXPECT_EQ((*info.gotos)[1], (SkeinDynamicSupport::GotoInfo{2, 5, "Rest"}));
  EXPECT_EQ((*info.gotos)[2].id, 0) << "the rest of the table stays empty";

  std::string digest;
  int warnings = 0;
  auto kinds = IteratorMethodInfo::Warning::None;
  info.GetDigest(digest, warnings, kinds);
  EXPECT_EQ(digest,
            "[Routine.DefaultName(\"Abacus.Odd\")]\n"
            "[Routine.DefaultEditorGroup(\"Default\")]\n"
            "[Routine.InitialWaitCapacity(5)]\n"
            "[Routine.EnableLogging(50, 500)]\n"
            "[Routine.UsesGoto]\n"
            "Abacus.Odd(Abacus this)\n"
            "\tlocals:\n"
            "\t\tint seen\n"
            "\tgotos:\n"
            "\t\tCount: 1\n"
            "\t\tRest: 5\n");
  // Two ids were refused, yet the description counts no warning; it prints the two states that
  // remain.
  EXPECT_EQ(warnings, 0);
}

TEST(RoutineDigest, AStaticRoutineHasNoOwnerAndItsArgumentsComeFirst) {
  // The raw name is tidied for the description: the leading & and the trailing underscore go and
  // :: becomes a dot, which gives Ledger.Count.
  const auto row = Row<1>("&Ledger::Count_", "4");
  // argCount stays 1, so this second slot lies past the arguments. It is described last, as the
  // result, and its type is reported as the bare bool.
  row->slots.push_back({"return", "Routine::Return<bool>", &typeid(bool), nullptr, ""});
  row->hasThis = false;
  const IteratorMethodInfo info(row);
  std::string digest;
  int warnings = 0;
  auto kinds = IteratorMethodInfo::Warning::None;
  info.GetDigest(digest, warnings, kinds);
  EXPECT_THAT(digest, testing::HasSubstr("\nLedger.Count(int arg0 = 4, Routine.Return<bool> return)\n\tlocals: 0\n"));
  EXPECT_EQ(info.defaultName, "Ledger.Count");
  EXPECT_EQ(info.returnType, "bool");
  EXPECT_FALSE(info.gotos);
}

TEST(RoutineDigest, TheChangeHashFollowsTheDeclarationAndNothingElse) {
  // The two rows are made separately, so equality and hash have to come from what they declare and
  // not from which object they are.
  const IteratorMethodInfo first(Row<1>("&Ledger::Count_", "4"));
  const IteratorMethodInfo same(Row<1>("&Ledger::Count_", "4"));
  EXPECT_EQ(first, same);
  EXPECT_EQ(first.GetHashCode(), same.GetHashCode());

  auto waits = Row<1>("&Ledger::Count_", "4");
  waits->initialWaitCapacity = 1;
  // One change at a time against the first: the default, the name, the wait capacity.
  for (const IteratorMethodInfo& other :
       {IteratorMethodInfo(Row<1>("&Ledger::Count_", "5")), IteratorMethodInfo(Row<1>("&Ledger::Counts_", "4")),
        IteratorMethodInfo(waits)}) {
    EXPECT_FALSE(first == other) << other.ToString();
    EXPECT_NE(first.GetHashCode(), other.GetHashCode()) << other.ToString();
  }
}

class RoutineBuilder : public testing::Test {
 protected:
  const std::string folder = TestFolder() + "/digest";
  // Needs folder, which is declared above it and thus initialised first.
  const std::string path = Assemblies::GetDigestPath(folder);
  // Given in reverse order of name, so that the sorting in the digest can be seen.
  std::vector<std::shared_ptr<const IServer>> servers{Row<2>("&Ledger::Spend_"), Row<1>("&Ledger::Count_")};
};

TEST_F(RoutineBuilder, ASecondRunWritesNothingAndAForcedOrChangedOneWritesAgain) {
  ASSERT_EQ(Assemblies::UpdateAssembly(folder, false, servers), Assemblies::Outcome::Written);
  const std::string written = Read(path);
  EXPECT_THAT(FirstLine(written), testing::MatchesRegex("[0-9]+"));
  EXPECT_LT(written.find("Ledger.Count("), written.find("Ledger.Spend(")) << "sorted by full name";
  EXPECT_THAT(written, testing::HasSubstr("\n\nTHIS FILE IS AUTO-GENERATED! DO NOT CHANGE!\n\n[Routine.DefaultName"));

  // The note leaves the first line as it is. A run that is not forced goes by that line and so
  // keeps the note.
  std::ofstream(path, std::ios::app) << "a note that only a rewrite removes";
  EXPECT_EQ(Assemblies::UpdateAssembly(folder, false, servers), Assemblies::Outcome::Unchanged);
  EXPECT_NE(Read(path), written);
  EXPECT_EQ(Assemblies::UpdateAssembly(folder, true, servers), Assemblies::Outcome::Written);
  EXPECT_EQ(Read(path), written);

  // Index 1 is Ledger.Count. Its new default changes the hash, so this run writes without being
  // forced.
  servers[1] = Row<1>("&Ledger::Count_", "7");
  EXPECT_EQ(Assemblies::UpdateAssembly(folder, false, servers), Assemblies::Outcome::Written);
  EXPECT_NE(FirstLine(Read(path)), FirstLine(written));
  EXPECT_THAT(Read(path), testing::HasSubstr("Ledger.Count(int arg0 = 7)"));
}

TEST_F(RoutineBuilder, AFailedRunLeavesAnEmptyFirstLineSoThatTheNextRunDoesNotSkip) {
  auto broken = Row<3>("&Ledger::Broken_");
  broken->slots.clear();  // it counts an argument that it has no slot for
  servers.push_back(broken);

  LogCapture log;
  // The second run shows why the line must be empty: had the first left a valid hash there, the
  // same rows would give Unchanged and the failure would no longer be reported.
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(Assemblies::UpdateAssembly(folder, false, servers), Assemblies::Outcome::Failed) << "run " << run;
    const std::string written = Read(path);
    EXPECT_EQ(FirstLine(written), "");
    EXPECT_THAT(written, testing::HasSubstr("\nWhile analysing method of Ledger.Broken in Hearthward:\n"));
    EXPECT_THAT(written, testing::HasSubstr("Ledger.Count(int arg0 = 0)")) << "the others are described";
  }
  EXPECT_EQ(log.Count("records failures"), 2);

  servers.pop_back();
  EXPECT_EQ(Assemblies::UpdateAssembly(folder, false, servers), Assemblies::Outcome::Written);
  EXPECT_THAT(FirstLine(Read(path)), testing::MatchesRegex("[0-9]+"));
}

TEST_F(RoutineBuilder, ADigestThatCannotBeWrittenIsAFailureAndNoFolderIsNoRun) {
  // The fixture merely builds the path. The folder has to exist before the directory inside it can
  // be made.
  std::filesystem::create_directories(folder);
  std::filesystem::create_directory(path);  // where the file should go
  LogCapture log;
  EXPECT_EQ(Assemblies::UpdateAssembly(folder, true, servers), Assemblies::Outcome::Failed);
  EXPECT_EQ(log.Count("Could not write the routine digest"), 1);

  EXPECT_EQ(Assemblies::UpdateAssembly("", true, servers), Assemblies::Outcome::Unchanged);
}

class RoutineFallback : public testing::Test {
 protected:
  void SetUp() override {
    EnsureDriver();
    _object = Spawn("components: {Abacus: {}}");
    tally = _object->GetComponent<Abacus>();
  }
  void TearDown() override {
    if (_object) DestroyImmediate(_object);
  }

  Ref<Abacus> tally;
  Ref<SceneObject> _object;
};

TEST_F(RoutineFallback, ARoutineLeftOutOfTheRegistryStartsTakesArgumentsAndResets) {
  ISkeinReturn<int, int> unlisted = Skein::Create<&Abacus::Unlisted>(tally.get());
  EXPECT_THAT(unlisted->support().ToString(), testing::StartsWith("ReflectionServer for Abacus.Unlisted"));
  EXPECT_EQ(unlisted->name(), "Abacus.Unlisted");

  unlisted->Start(21);
  EXPECT_EQ(unlisted->arg0(), 21);
  EXPECT_EQ(unlisted->peekReturnValue(), 21);
  unlisted->Reset();
  // One frame brings the reset routine back to its wait.
  RunFrames(1);
  EXPECT_TRUE(unlisted->running()) << "it went back to its beginning and waits again";
  // Skipping passes the hundred seconds at once, so the second write, 21 * 2, is the result.
  unlisted->Skip();
  EXPECT_EQ(unlisted->popReturnValue(), 42);

  EXPECT_EQ(Skein::Create<&Abacus::Unlisted>(tally.get())->support().ToString(), unlisted->support().ToString())
      << "made once";
  // Loiter has a ROUTINE line, and the text of its descriptor differs accordingly.
  EXPECT_EQ(Skein::Create<&Abacus::Loiter>(tally.get())->support().ToString(), "Abacus.Loiter_Server");
}

TEST_F(RoutineFallback, TheFallbackLogsItsAnalysisAndThatOnlyTheFieldHandlesServe) {
  // A type local to this test gives a key of its own, whatever the other tests have created, so
  // the call below has to build a descriptor and write its log.
  struct Unseen {};
  std::string log;
  int warnings = 0;
  auto kinds = IteratorMethodInfo::Warning::None;
  const auto server = SkeinDynamicSupport::CreateAndCacheServer(
      typeid(Unseen), &Routine::Detail::Analyse<Routine::Detail::StateOf<&Abacus::Unlisted>>, warnings, kinds, &log);
  EXPECT_EQ(server->ToString(), "ReflectionServer for Abacus.Unlisted");
  EXPECT_EQ(SkeinDynamicSupport::FindServer(typeid(Unseen)), server);
  EXPECT_THAT(log, testing::HasSubstr("Abacus.Unlisted(Abacus this, int arg0, Routine.Return<int> return)\n"));
  EXPECT_THAT(log, testing::HasSubstr("Failed to use code-generation to create a server for 'Abacus.Unlisted':\n\t"));
  EXPECT_THAT(log, testing::HasSubstr("Created reflection-based server for 'Abacus.Unlisted'.\n"));
}

TEST_F(RoutineFallback, ARoutineWithoutAnOwnerRunsOnAfterTheObjectHasGone) {
  auto other = Spawn("components: {Abacus: {}}");
  const Ref<Abacus> owner = other->GetComponent<Abacus>();
  // Both are created from the same component. Loiter keeps it as its owner, while Outlive is
  // declared with NoOwner and drops it; the bodies are the same.
  ISkein<> owned = Skein::Create<&Abacus::Loiter>(owner.get());
  ISkein<> ownerless = Skein::Create<&Abacus::Outlive>(owner.get());
  EXPECT_TRUE(owned->owner());
  EXPECT_FALSE(ownerless->owner());
  owned->Start();
  ownerless->Start();
  DestroyImmediate(other);
  RunFrames(2);
  owned->Start();
  ownerless->Start();
  EXPECT_FALSE(owned->running());
  EXPECT_TRUE(ownerless->running());
  // No owner will end this one, so it is stopped here; otherwise its wait would run on into later
  // tests.
  ownerless->Stop();
}
