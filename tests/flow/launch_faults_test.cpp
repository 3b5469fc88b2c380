// A launch that meets saves it cannot use: it tells the player, and neither removes nor writes over what is there.
#include <filesystem>
#include <fstream>

#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "routine/routine.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Saves() {
  static const fs::path folder = fs::path(Scenario::home()) / "Release";
  return folder;
}

/// Every file under the saves' folder with its contents, to tell whether anything was written.
std::map<std::string, std::string> Contents() {
  std::map<std::string, std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Saves())) {
    std::ifstream in(entry.path(), std::ios::binary);
    found[fs::relative(entry.path(), Saves())] =
        entry.is_directory() ? "(folder)" : std::string(std::istreambuf_iterator<char>(in), {});
  }
  return found;
}

/// Waits for the panel of the start-up's menu to be fully shown, and a moment more, then presses its button.
[[nodiscard]] bool Answer(GameDriver& game, std::string_view panel, std::string_view button) {
  if (!game.RunUntil([] { return Menu::InstExists(); }, 30.f)) return false;
  const Ref<CanvasGroup> shown = Menu::Inst()->FindChild(panel)->GetComponent<CanvasGroup>();
  if (!game.RunUntil([&] { return shown->alpha > 0.99f && shown->interactable; }, 30.f)) return false;
  game.Run(1.f);
  Menu::Inst()->FindChild(Format("{0}/{1}", panel, button))->GetComponent<Button>()->Click();
  game.Run(0.5f);
  return true;
}

struct Unreadable {
  const char* file;
  const char* loaded;  ///< How its loads are logged.
};
void PrintTo(const Unreadable& unreadable, std::ostream* out) { *out << unreadable.file; }

class LaunchFaultsUnreadable : public testing::TestWithParam<Unreadable> {};

// A save that cannot be read is neither a new game nor damage: the player is asked, Ok reads it again and Cancel quits,
// and the files stay as they were.
TEST_P(LaunchFaultsUnreadable, AsksAgainOrQuits) {
  fs::create_directories(Saves() / GetParam().file / "in-the-way");  // a folder in its place cannot be read
  const auto before = Contents();
  GameDriver game(Scenario::InTestHome());
  int reads = 0;
  Log::OnEntry().Subscribe(&reads,
                           [&](const Log::Entry& entry) { reads += entry.message.starts_with(GetParam().loaded); });
  ASSERT_TRUE(Answer(game, "GenericDialog", "Box/OkCancelOptions/Ok"));
  ASSERT_TRUE(Answer(game, "GenericDialog", "Box/OkCancelOptions/Cancel"));
  Log::OnEntry().UnsubscribeAll(&reads);
  EXPECT_EQ(reads, 2) << "Ok read it again, and it still could not be read";
  EXPECT_TRUE(game.RunUntil([] { return Application::isQuitting(); }, 10.f));
  EXPECT_FALSE(Managers::InstExists()) << "no island was built";
  EXPECT_EQ(Contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, LaunchFaultsUnreadable,
                         testing::Values(Unreadable{"global-v35", "GlobalSaveData Load"},
                                         Unreadable{"island-v35-c0-l0", "IslandSaveData Load"}),
                         [](const auto& unreadable) { return unreadable.index == 0 ? "Global" : "Island"; });

// A player who presses on through that question takes Ok, and the game reads the file again rather than quit.
TEST(LaunchFaults, PressingOnAtAnUnreadableFileReadsItAgain) {
  fs::create_directories(Saves() / "global-v35" / "in-the-way");
  GameDriver game(Scenario::InTestHome());
  int reads = 0;
  Log::OnEntry().Subscribe(&reads,
                           [&](const Log::Entry& entry) { reads += entry.message.starts_with("GlobalSaveData Load"); });
  EXPECT_FALSE(game.RunUntilPlaying(20.f));
  Log::OnEntry().UnsubscribeAll(&reads);
  EXPECT_GE(reads, 3);
  EXPECT_FALSE(Application::isQuitting());
}

// Quitting at the question about a global file from a newer version ends the launch there and writes nothing.
TEST(LaunchFaults, QuitAtTheNewerVersionQuestionWritesNothing) {
  fs::create_directories(Saves());
  std::ofstream(Saves() / "global-v35") << R"({"serializedSaveDataVersion":99999})";
  const auto before = Contents();
  GameDriver game(Scenario::InTestHome());
  ASSERT_TRUE(Answer(game, "InvalidVersion", "Box/First"));
  EXPECT_TRUE(game.RunUntil([] { return Application::isQuitting(); }, 10.f));
  game.Run(2.f);
  EXPECT_FALSE(Managers::InstExists());
  EXPECT_EQ(Contents(), before);
}

// An island that cannot be laid out ends the launch: the fault is told and the game quits, rather than play on an
// island that was never built.
TEST(LaunchFaults, AnIslandThatCannotBeLaidOutEndsTheLaunch) {
  GameDriver game(Scenario::InTestHome());
  const auto biome = [] { return BiomeHolder::Inst() ? BiomeHolder::Inst()->curBiomeData : nullptr; };
  ASSERT_TRUE(game.PressOnUntil([&] { return bool(biome()); }, 60.f));
  const std::string blocks = std::exchange(biome()->blockName, "Scenes/NoSuchBlocks");
  LogCapture log(LogCapture::ExpectFaults);
  EXPECT_TRUE(game.PressOnUntil([&] { return Application::isQuitting(); }, 60.f));
  EXPECT_TRUE(log.Contains("The game cannot go on without its island"));
  EXPECT_FALSE(game.isPlaying());
  biome()->blockName = blocks;
}

}  // namespace
