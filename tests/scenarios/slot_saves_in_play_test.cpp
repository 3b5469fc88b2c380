// The reflection toolkit and the slot save manager inside the running game: its real field tables, its frames that
// carry the worker's answers back, its listeners that hear what the worker logs, and the script that the developer
// overlay runs to check them all.

#include <filesystem>
#include <thread>

#include "debug/debug_tools.h"
#include "engine/canvas/button.h"
#include "monarch/player.h"
#include "reflection/il/type_rebuilding.h"
#include "reflection/serializer/save_load.h"
#include "saves/serializer_script.h"
#include "scenarios/road.h"
#include "units/wallet/wallet.h"

namespace {

using SlotSaves::SaveLoad;
using R = SaveLoadResult;

struct SzRealmNote : Serial::Shared {
  std::string ruler;
  std::vector<int32_t> days;
  Serial::Ptr<SzRealmNote> previous;
};

}  // namespace

REFLECT(SzRealmNote, Serial::Shared) {
  FIELD(ruler);
  FIELD(days);
  FIELD(previous);
}

namespace {

int Code(R result) { return static_cast<int>(result); }

/// Plays frames until the worker's answer has come. The worker keeps real time, not the game's.
[[nodiscard]] bool RunUntilAnswered(Scenario& game, const std::function<bool()>& answered) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!answered()) {
    if (std::chrono::steady_clock::now() > end) return false;
    game.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(SlotSavesInPlay, TheWorkerAnswersThroughTheGamesFramesAndWhatItLogsReachesTheListeners) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  // A live purse of the game, read and written through accessors made by name from its field table.
  Wallet& purse = *game->monarch()->GetComponentInChildren<Wallet>();
  Metadata::Module module("Play");
  ASSERT_TRUE(module.Describe(TypeOf<Wallet>()).FindField("maxCoins"));
  const auto get = ReflectionX::CreateDynamicGetter<int>(purse, "maxCoins", true);
  const auto set = ReflectionX::CreateDynamicSetter<int>(purse, "maxCoins", true);
  const int most = get(purse);
  EXPECT_EQ(most, purse.maxCoins);
  set(purse, most + 1);
  EXPECT_EQ(purse.maxCoins, most + 1);
  set(purse, most);

  EXPECT_EQ(Code(SaveLoad::Retain(3, {}, false, nullptr, true, false, Scenario::home())),
            Code(R::Metadata | R::Pending));
  ASSERT_TRUE(RunUntilAnswered(*game, [] { return !SaveLoad::busy(); }));
  std::vector<std::pair<int, bool>> answers;  // and whether each came on the game's own thread
  const std::thread::id gameThread = std::this_thread::get_id();
  const auto answer = [&](R result) { answers.emplace_back(Code(result), std::this_thread::get_id() == gameThread); };

  auto note = Serial::Make<SzRealmNote>();
  note->ruler = "Monarch One";
  note->days = {1, 2, 3};
  note->previous = note;
  {
    LogCapture heard;
    int heardByTheAnswer = -1;
    const auto answerAfterListening = [&](R result) {
      heardByTheAnswer = heard.Count("SaveLoad wrote to");
      answer(result);
    };
    EXPECT_EQ(Code(SaveLoad::Save({"Day 3", "", "", nullptr}, note.get(), answerAfterListening, 0, false, false)), 9);
    EXPECT_THROW(SaveLoad::Save({"again", "", "", nullptr}, note.get(), {}, 1), std::logic_error);
    ASSERT_TRUE(RunUntilAnswered(*game, [&] { return answers.size() == 1; }));
    EXPECT_EQ(answers.back(), std::pair(76, true));
    EXPECT_EQ(heardByTheAnswer, 2) << "the worker's lines, heard on the game's thread before its answer";
  }

  EXPECT_EQ(Code(SaveLoad::Load(answer, 0)), Code(R::Load | R::Pending));
  ASSERT_TRUE(RunUntilAnswered(*game, [&] { return answers.size() == 2; }));
  EXPECT_EQ(answers.back(), std::pair(80, true));
  const auto loaded = SaveLoad::GetAndClearLastLoadedObject<SzRealmNote>();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->ruler, "Monarch One");
  EXPECT_EQ(loaded->days, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(loaded->previous.get(), loaded.get()) << "the cycle";
  while (SaveLoad::initialised()) SaveLoad::Release(true);
  note->previous.reset();  // the cycle, which would keep it
  ROAD_ENDS(road);
}

// The overlay's Saves panel starts the script, which plays every check of the toolkit and the slot saves in the game as
// it runs, and logs each one's result.
TEST(SlotSavesInPlay, TheOverlaysScriptPassesEveryCheckOfTheToolkitAndTheSlots) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<DebugTools> tools = Scenes::FindComponents<DebugTools>(true).at(0);
  for (int press = 0; press < 5; ++press) {  // quick presses, as many as a release build wants
    game->Tap(KeyCode::F1);
    for (int frame = 0; frame < 21; ++frame) game->Frame();
  }
  ASSERT_TRUE(tools->IsOpen());
  const auto press = [&](std::string_view path) {
    const Ref<SceneObject> button = tools->FindChild(path);
    ASSERT_TRUE(button && button->activeInHierarchy()) << path;
    button->GetComponent<Button>()->Click();
    game->Frame();
  };
  press("Main/Tabs/Saves");

  const LogCapture log;
  press("Main/Saves/Global/RunSerializerScript");
  ASSERT_TRUE(RunUntilAnswered(*game, [&] { return log.Contains("checks passed"); }));
  game->Show("serializer script");
  std::vector<std::string> results;
  for (const Log::Entry& entry : log.entries) {
    if (entry.message.starts_with(SerializerScript::Prefix))
      results.push_back(entry.message.substr(SerializerScript::Prefix.size()));
  }
  EXPECT_THAT(results,
              testing::ElementsAre("begun", "a branch and a switch of three cases passed",
                                   "a field and its accessors on the monarch's purse passed",
                                   "a graph reads back equal, a missing root and a cut stream passed",
                                   "a marked instance inside another is made again with its parent passed",
                                   "excluded fields keep their defaults and the log ends with the counts passed",
                                   "unthreaded slots save, load, delete and survive a failed save passed",
                                   "a threaded save and the icons after a restart passed", "7 of 7 checks passed"));
  EXPECT_FALSE(SerializerScript::running());
  EXPECT_FALSE(SaveLoad::initialised()) << "the script lets the slot saves go";
  const std::filesystem::path folder = std::filesystem::path(Scenario::home()) / "Serializer script";
  for (const char* file : {"Save Data/Meta", "Save Data/Slot3", "threaded/Save Data/Slot2", "write.log"})
    EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;
  EXPECT_EQ(game->state(), GameState::Playing) << "the game goes on";
  ROAD_ENDS(road);
}

}  // namespace
