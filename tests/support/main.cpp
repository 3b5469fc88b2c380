// The test program. The game has process-wide state, as a game does, so every test gets a process of its own.

#include <gmock/gmock.h>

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
  testing::InitGoogleMock(&argc, argv);
  if (argc == 3 && std::string_view(argv[1]) == "--write-ctest") return WriteListForCtest(argv[2]);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  testing::UnitTest::GetInstance()->listeners().Append(new Surroundings);
  testing::AddGlobalTestEnvironment(new CleanUp);
  return RUN_ALL_TESTS();
}
