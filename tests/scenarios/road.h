#pragma once

#include <optional>

#include "support/scenario.h"
#include "support/testing.h"

/// The main road through the first island crosses the templates and bodies of many folders. While some are still
/// missing, a scenario that runs into one is skipped and names what it lacks; any other fault fails it.
///
///   Road road;
///   ... play ...
///   ROAD_ENDS(road);   // skips, fails or passes
class Road {
 public:
  Road() : _log(LogCapture::ExpectFaults) {}

  /// What the content or the program still lacks, one line each; empty when nothing.
  std::string Lacks() const;
  /// Fails the test for every fault that is not a lack.
  void FailOnOtherFaults() const;
  int FaultCount() const;
  const std::vector<Log::Entry>& entries() const { return _log.entries; }
  /// Takes note of why the road could not go on; a failure unless a lack explains it.
  void Stop(std::string why) { _stop = std::move(why); }

 private:
  LogCapture _log;
  std::string _stop;
};

/// Skips the rest when the road so far has met what is not built yet, whose absence any later check may reflect.
#define ROAD_SKIPS_IF_BLOCKED(road)                                                   \
  do {                                                                                \
    if (const std::string lack = (road).Lacks(); !lack.empty()) GTEST_SKIP() << lack; \
  } while (false)

/// Ends the scenario here: skipped when the road was blocked by what is not built yet.
#define ROAD_ENDS(road)                                                               \
  do {                                                                                \
    if (const std::string lack = (road).Lacks(); !lack.empty()) GTEST_SKIP() << lack; \
    (road).FailOnOtherFaults();                                                       \
    return;                                                                           \
  } while (false)

/// For a fixture's SetUp, where the test stops when the game did not launch: skipped when the road was blocked by what
/// is not built yet, failed otherwise.
#define ROAD_REQUIRES_LAUNCH(road, game)   \
  do {                                     \
    if (!(game)) {                         \
      ROAD_SKIPS_IF_BLOCKED(road);         \
      (road).FailOnOtherFaults();          \
      FAIL() << "the game did not launch"; \
    }                                      \
  } while (false)

/// Launches the game in the test's empty home folder and plays on to the first island; empty, with the reason noted on
/// the road, when it could not.
std::optional<Scenario> Launch(Road& road, Scenario::Options options = {});
