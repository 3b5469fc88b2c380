/*
 * Plays an earlier session in a forked child, which hands its result back through a file in the
 * test folder and its success through the exit code.
 */
#include "support/relaunch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "flow/game.h"

namespace fs = std::filesystem;

bool SaveAndWait(GameDriver& game) { return game.SaveAndWait(); }

std::string InAnotherLaunch(const std::function<std::string(GameDriver&)>& play, GameDriver::Options options) {
  // Linux lists one entry here for each thread.
  EXPECT_EQ(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()), 1)
      << "the earlier launch is forked, which needs a process without threads";
  // Counted before the fork, so parent and child agree on the file name, and a second launch gets
  // launch-2.txt.
  static int launches = 0;
  const fs::path notes = fs::path(TestFolder()) / Format("launch-{0}.txt", ++launches);
  const pid_t child = fork();
  if (child == 0) {
    int failed = 1;
    try {
      GameDriver game(options);
      if (game.RunUntilPlaying()) {
        // The temporary stream closes with this statement, so the notes are written before the
        // abrupt exit below.
        std::ofstream(notes) << play(game);
        failed = testing::Test::HasFailure();
      } else {
        std::fprintf(stderr, "The earlier launch did not get to play\n");
      }
    } catch (const std::exception& error) {
      std::fprintf(stderr, "The earlier launch failed: %s\n", error.what());
    }
    // Leaves without returning into the test runner, which the child holds a copy of.
    std::_Exit(failed);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the earlier launch failed";
  std::ifstream in(notes);
  return {std::istreambuf_iterator<char>(in), {}};
}
