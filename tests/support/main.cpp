// The test program. The game has process-wide state, as a game does, so every test gets a process of its own.

#include <gmock/gmock.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/engine.h"
#include "support/testing.h"

namespace {

namespace fs = std::filesystem;

std::vector<const testing::TestInfo*> AllTests() {
  std::vector<const testing::TestInfo*> tests;
  const testing::UnitTest& program = *testing::UnitTest::GetInstance();
  for (int suite = 0; suite < program.total_test_suite_count(); ++suite) {
    for (int test = 0; test < program.GetTestSuite(suite)->total_test_count(); ++test) {
      tests.push_back(program.GetTestSuite(suite)->GetTestInfo(test));
    }
  }
  return tests;
}

std::string FullName(const testing::TestInfo& test) { return Format("{0}.{1}", test.test_suite_name(), test.name()); }

/// "scenarios;citizens" for tests/scenarios/citizens/worker_test.cpp.
std::string LabelsOf(const testing::TestInfo& test) {
  const std::string file = test.file();
  std::string labels = fs::path(file.substr(file.rfind("tests/") + 6)).parent_path().string();
  std::ranges::replace(labels, '/', ';');
  return labels;
}

int WriteListForCtest(const std::string& path) {
  std::ofstream list(path);
  for (const testing::TestInfo* test : AllTests()) {
    list << Format("add_test([=[{0}]=] \"{1}\" [=[--gtest_filter={0}]=])\n", FullName(*test),
                   fs::read_symlink("/proc/self/exe"));
    list << Format("set_tests_properties([=[{0}]=] PROPERTIES LABELS \"{1}\")\n", FullName(*test), LabelsOf(*test));
  }
  return list.flush() ? 0 : 1;
}

/// Whether `name` matches a pattern of the test filter, in which `*` stands for any run of characters and `?` for one.
bool Matches(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') return Matches(name, pattern.substr(1)) || (!name.empty() && Matches(name.substr(1), pattern));
  return !name.empty() && (pattern[0] == '?' || pattern[0] == name[0]) && Matches(name.substr(1), pattern.substr(1));
}

bool MatchesAny(std::string_view name, std::string_view patterns) {
  for (size_t start = 0; start <= patterns.size();) {
    const size_t end = std::min(patterns.find(':', start), patterns.size());
    if (Matches(name, patterns.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

/// The tests that the filter selects: positive patterns, then after a `-` the negative ones.
std::vector<std::string> Selected() {
  const std::string filter = GTEST_FLAG_GET(filter);
  const size_t dash = filter.find('-');
  const std::string positive = dash == 0 ? "*" : filter.substr(0, dash);
  const std::string negative = dash == filter.npos ? "" : filter.substr(dash + 1);
  std::vector<std::string> names;
  for (const testing::TestInfo* test : AllTests()) {
    const std::string name = FullName(*test);
    const bool disabled = name.starts_with("DISABLED_") || name.find(".DISABLED_") != name.npos;
    if (disabled && !GTEST_FLAG_GET(also_run_disabled_tests)) continue;
    if (MatchesAny(name, positive) && !MatchesAny(name, negative)) names.push_back(name);
  }
  return names;
}

/// Runs each test in a process of its own, one after another, with the program's other arguments; as ctest does, but
/// from one command line. Returns the exit code for them all.
int RunEachAlone(const std::vector<std::string>& names, const std::vector<std::string>& arguments) {
  const std::string self = fs::read_symlink("/proc/self/exe");
  std::vector<std::string> failed;
  for (const std::string& name : names) {
    std::vector<std::string> own = {self, "--gtest_filter=" + name};
    for (const std::string& argument : arguments) {
      if (!argument.starts_with("--gtest_filter")) own.push_back(argument);
    }
    std::vector<char*> argv;
    for (std::string& argument : own) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::cout.flush();
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      failed.push_back(name);
    }
  }
  std::cout << Format("\n{0} tests, each in a process of its own: {1} failed.\n", names.size(), failed.size());
  for (const std::string& name : failed) std::cout << "  FAILED " << name << "\n";
  return failed.empty() ? 0 : 1;
}

/// Gives the test an empty home folder, and fails it on any fault that it did not ask for.
class Surroundings : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    if (_hasRunATest) {
      std::cerr << "Each test needs a process of its own: run several through ctest.\n";
      std::_Exit(1);
    }
    _hasRunATest = true;
    setenv("XDG_DATA_HOME", TestFolder().c_str(), 1);
    Log::OnEntry().Subscribe(this, [](const Log::Entry& entry) {
      if (entry.level == Log::Level::Fault && !LogCapture::isExpectingFaults() && !testing::Test::HasFailure()) {
        ADD_FAILURE() << "A fault was logged: " << entry.message;
      }
    });
  }

  bool _hasRunATest = false;
};

class CleanUp : public testing::Environment {
  void TearDown() override {
    Application::Shutdown();
    std::error_code ignored;
    fs::remove_all(TestFolder(), ignored);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  testing::InitGoogleMock(&argc, argv);
  if (argc == 3 && std::string_view(argv[1]) == "--write-ctest") return WriteListForCtest(argv[2]);
  if (!GTEST_FLAG_GET(list_tests)) {
    if (const std::vector<std::string> names = Selected(); names.size() > 1) return RunEachAlone(names, arguments);
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  testing::UnitTest::GetInstance()->listeners().Append(new Surroundings);
  testing::AddGlobalTestEnvironment(new CleanUp);
  return RUN_ALL_TESTS();
}
