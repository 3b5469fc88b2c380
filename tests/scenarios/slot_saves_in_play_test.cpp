// The reflection toolkit and the slot save manager inside the running game: its real field tables, its frames that
// carry the worker's answers back, and its listeners that hear what the worker logs.

#include <thread>

#include "monarch/player.h"
#include "reflection/il/type_rebuilding.h"
#include "reflection/serializer/save_load.h"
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
    EXPECT_EQ(Code(SaveLoad::Save({"Day 3", "", "", nullptr}, note.get(), answer, 0, false, false)), 9);
    EXPECT_THROW(SaveLoad::Save({"again", "", "", nullptr}, note.get(), {}, 1), std::logic_error);
    ASSERT_TRUE(RunUntilAnswered(*game, [&] { return answers.size() == 1; }));
    EXPECT_EQ(answers.back(), std::pair(76, true));
    EXPECT_EQ(heard.Count("SaveLoad wrote to"), 2) << "the worker's lines, heard on the game's thread";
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
  ROAD_ENDS(road);
}

}  // namespace
