#include <filesystem>

#include "flow/game.h"
#include "flow/program_director.h"
#include "routine/routine.h"
#include "saves/filer.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

// The island that a client stands on is its host's: asked to save it, the client writes nothing of its own and goes on
// as after a save.
TEST(ClientSave, WritesNothingAndGoesOn) {
  Scenario game;
  const auto save = game.managers()->game->saveGameWithFailurePrompt;
  (void)save->Start();
  ASSERT_TRUE(game.RunUntil([&] { return save->completed(); }, 20.f));
  std::vector<fs::path> before;
  for (const auto& entry : fs::directory_iterator(Filer::folder())) before.push_back(entry.path());
  ASSERT_FALSE(before.empty()) << "the host's own save is there";
  const auto modified = [&] {
    std::vector<fs::file_time_type> times;
    for (const fs::path& file : before) times.push_back(fs::last_write_time(file));
    return times;
  };
  const auto wasModified = modified();
  game.Run(1.f);

  ProgramDirector::HorribleStateInjection(ProgramDirector::State::JoiningGame);
  ASSERT_TRUE(ProgramDirector::IsClient());
  (void)save->Start();
  ASSERT_TRUE(save->completed()) << "at once";
  EXPECT_EQ(save->peekReturnValue(), SaveFailureResponse::ContinueAnyway);
  EXPECT_EQ(modified(), wasModified);
  std::vector<fs::path> after;
  for (const auto& entry : fs::directory_iterator(Filer::folder())) after.push_back(entry.path());
  EXPECT_EQ(after.size(), before.size());
}

}  // namespace
