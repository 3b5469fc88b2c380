/*
 * Checks that the static SaveLoad interface keeps objects, raw streams and icons in numbered
 * slots, and that failures leave earlier data usable. A local Manager retains it and releases it
 * again, since its state is shared by the whole process. With threading off or the last argument
 * true, an operation has its final result when the call returns. Otherwise the call returns a
 * pending code, and frames have to run before the callback gets the final one. Slot numbers start
 * at 0 while the files start at 1, so slot 1 lives in "Slot2".
 */
#include "reflection/serializer/save_load.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "reflection/serializer/sample_graph.h"
#include "support/testing.h"

using SlotSaves::SaveLoad;
using R = SaveLoadResult;

namespace {

/// One manager for the test, released at its end.
struct Manager {
  explicit Manager(int slots = 3, bool unthreaded = true) {
    result = SaveLoad::Retain(slots, {}, unthreaded, nullptr, true, false, TestFolder());
  }
  // Retentions are counted, so the loop releases until none is left. A test that stopped early
  // after a retention of its own would otherwise pass an initialised manager on to the next test.
  ~Manager() {
    while (SaveLoad::initialised()) SaveLoad::Release(true);
  }
  R result;
};

// With iconSide left at 0 the icon stays null, so a header without a picture is covered too.
SaveLoad::DataHeader Header(std::string title, int iconSide = 0) {
  std::shared_ptr<Bitmap> icon;
  if (iconSide > 0) icon = std::make_shared<Bitmap>(iconSide, iconSide, Color32{10, 20, 30, 255});
  return {std::move(title), "sub", "details", icon};
}

// Turns combined flags into a plain number, which can be kept in a vector and compared with
// literals such as 76.
int Code(R result) { return static_cast<int>(result); }

/// Runs frames until the worker's result has come, in real time since the worker does not follow the frames.
bool RunUntilDelivered(const std::function<bool()>& condition) {
  // The deadline is ten seconds of real time, so a result that never comes fails the test instead
  // of hanging it. The condition is tested before the first frame, so one that already holds runs
  // no frame at all.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    RunFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

TEST(SaveLoad, SlotsAreSavedLoadedAndDeletedOnTheCallingThread) {
  const Manager manager;
  EXPECT_EQ(Code(manager.result), Code(R::Metadata | R::Success));
  const std::string folder = TestFolder() + "/Save Data";
  // Retaining alone must create the table's file and one file per slot, before anything has been
  // saved.
  for (const char* file : {"Meta", "Slot1", "Slot2", "Slot3"})
    EXPECT_TRUE(std::filesystem::exists(folder + "/" + file));

  auto saved = Serial::Make<SzSaved>();
  saved->name = "Realm";
  saved->coins = 12;
  std::vector<int> results;
  // Every operation below that takes this callback adds its code, so the final list shows that
  // each reported once, in call order, with the same code that it returned.
  const auto collect = [&](R result) { results.push_back(Code(result)); };
  EXPECT_EQ(Code(SaveLoad::Save(Header("Day 3"), saved.get(), collect, 1, true)), 76);
  EXPECT_TRUE(SaveLoad::DataSavedInSlot(1));
  SaveLoad::Metadata metadata;
  ASSERT_TRUE(SaveLoad::GetMetadata(metadata, 1));
  EXPECT_EQ(metadata.header.title, "Day 3");
  EXPECT_GT(metadata.saveTime.binary, 0);

  EXPECT_EQ(Code(SaveLoad::Load(collect, 1, nullptr, true)), 80);
  const auto loaded = SaveLoad::GetAndClearLastLoadedObject<SzSaved>();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->name, "Realm");
  EXPECT_EQ(loaded->coins, 12);

  // A save that fails leaves the old data where it was.
  auto broken = Serial::Make<SzSaved>();
  // This member makes the whole graph unwritable. The loads that follow must still give 12 coins
  // and the title "Day 3", so neither the slot nor its header may change before the new data is
  // complete.
  broken->extra = Serial::Make<SzOrphan>();
  {
    LogCapture log;
    EXPECT_EQ(Code(SaveLoad::Save(Header("broken"), broken.get(), collect, 1, true)), 648);
  }
  EXPECT_EQ(Code(SaveLoad::Load(collect, 1, nullptr, true)), 80);
  EXPECT_EQ(SaveLoad::GetAndClearLastLoadedObject<SzSaved>()->coins, 12);
  ASSERT_TRUE(SaveLoad::GetMetadata(metadata, 1));
  EXPECT_EQ(metadata.header.title, "Day 3");

  // So does one whose file cannot be written.
  std::filesystem::create_directory(folder + "/Slot2.new");
  auto later = Serial::Make<SzSaved>();
  later->coins = 30;
  {
    LogCapture log;
    // Slot 1 is kept in "Slot2", so the directory "Slot2.new" occupies the name that the save
    // needs for its new file. The code is the same 648 as for a graph that cannot be written.
    EXPECT_EQ(Code(SaveLoad::Save(Header("Day 4"), later.get(), collect, 1, true)), 648);
  }
  std::filesystem::remove(folder + "/Slot2.new");
  EXPECT_EQ(Code(SaveLoad::Load(collect, 1, nullptr, true)), 80);
  EXPECT_EQ(SaveLoad::GetAndClearLastLoadedObject<SzSaved>()->coins, 12);
  ASSERT_TRUE(SaveLoad::GetMetadata(metadata, 1));
  EXPECT_EQ(metadata.header.title, "Day 3");

  EXPECT_EQ(Code(SaveLoad::Delete(collect, 1, true)), 100);
  // A deleted slot and one that was never used give the same code.
  EXPECT_EQ(Code(SaveLoad::Load(collect, 1, nullptr, true)), 1168);
  EXPECT_EQ(Code(SaveLoad::Load(collect, 2, nullptr, true)), 1168) << "never saved";
  EXPECT_FALSE(SaveLoad::DataSavedInSlot(1));
  EXPECT_THAT(results, testing::ElementsAre(76, 80, 648, 80, 648, 80, 100, 1168, 1168));
}

// With the folder gone the slot is gone with it: a delete empties it in the table, and only the table's file, which
// has no folder to go in, is reported as not written.
TEST(SaveLoad, ADeleteWithTheFolderGoneEmptiesTheSlot) {
  const Manager manager;
  auto saved = Serial::Make<SzSaved>();
  ASSERT_EQ(Code(SaveLoad::Save(Header("Day 3"), saved.get(), {}, 0, true)), 76);
  std::filesystem::remove_all(TestFolder() + "/Save Data");
  LogCapture log;
  EXPECT_EQ(Code(SaveLoad::Delete({}, 0, true)), Code(R::Delete | R::Metadata | R::Failure | R::Subsystem));
  EXPECT_FALSE(SaveLoad::DataSavedInSlot(0));
  EXPECT_EQ(log.Count("SaveLoad could not empty"), 0);
}

TEST(SaveLoad, StreamsAndUsageErrors) {
  EXPECT_THROW(SaveLoad::Retain(0), std::out_of_range);
  EXPECT_THROW(SaveLoad::Retain(11), std::out_of_range);
  // Nothing has retained the manager yet, so even a valid slot number is refused.
  EXPECT_THROW(SaveLoad::Load({}, 0), std::logic_error);
  const Manager manager;
  // A second retention reports Init where the first reported Metadata, and it adds a user, so the
  // single Release below leaves the manager running.
  EXPECT_EQ(Code(SaveLoad::Retain(3, {}, true, nullptr, true)), Code(R::Init | R::Success));
  SaveLoad::Release(true);
  EXPECT_TRUE(SaveLoad::initialised()) << "the first user still holds it";
  // With three slots the valid numbers are 0 to 2, so 3 is the first one outside.
  EXPECT_THROW(SaveLoad::Load({}, 3), std::out_of_range);
  // The cast selects the overload for objects, since a bare nullptr would fit the stream overload
  // as well.
  EXPECT_THROW(SaveLoad::Save(Header("x"), static_cast<const Serial::Shared*>(nullptr), {}, 0), std::invalid_argument);

  std::istringstream payload("raw bytes");
  EXPECT_EQ(Code(SaveLoad::Save(Header("raw"), &payload, {}, 0, true)), 76);
  EXPECT_EQ(Code(SaveLoad::Load({}, 0, nullptr, true)), 80);
  // Data saved from a stream has no class of its own and comes back as a boxed byte vector.
  const auto bytes = SaveLoad::GetAndClearLastLoadedObject<Serial::Boxed>();
  ASSERT_TRUE(bytes);
  const auto& data = bytes->As<std::vector<uint8_t>>();
  EXPECT_EQ(std::string(data.begin(), data.end()), "raw bytes");
  std::ostringstream out;
  {
    LogCapture log;
    EXPECT_EQ(Code(SaveLoad::Load({}, 0, &out, true)), 80);
    EXPECT_EQ(log.Count(Format("SaveLoad read from \"{0}\".", TestFolder() + "/Save Data/Slot1")), 1);
  }
  EXPECT_EQ(out.str(), "raw bytes");

  // A slot whose kind byte is neither kind holds nothing that can be loaded.
  {
    std::ofstream slot(TestFolder() + "/Save Data/Slot2", std::ios::binary | std::ios::trunc);
    slot << '\x07' << "junk";
  }
  LogCapture log;
  EXPECT_EQ(Code(SaveLoad::Load({}, 1, nullptr, true)), Code(R::Load | R::Failure | R::CorruptedData));
}

TEST(SaveLoad, AThreadedSaveIsDeliveredOnTheMainThreadAndIconsSurviveARestart) {
  {
    Manager manager(3, false);
    EXPECT_EQ(Code(manager.result), Code(R::Metadata | R::Pending));
    // The first reading of the table also runs on the worker, and a save is refused while the
    // manager is busy, so the test waits here first.
    ASSERT_TRUE(RunUntilDelivered([] { return !SaveLoad::busy(); }));
    auto saved = Serial::Make<SzSaved>();
    std::optional<int> delivered;
    std::thread::id deliveredOn;
    // The callback writes to locals by reference, so each wait below must see the delivery before
    // this block ends.
    const auto callback = [&](R result) {
      delivered = Code(result);
      deliveredOn = std::this_thread::get_id();
    };
    // The 9 says only that the save was taken. No frame runs before the second Save, so the first
    // still counts as busy there.
    EXPECT_EQ(Code(SaveLoad::Save(Header("one", 4), saved.get(), callback, 0)), 9);
    try {
      SaveLoad::Save(Header("two"), saved.get(), {}, 1);
      ADD_FAILURE() << "a second operation was taken";
    } catch (const std::logic_error& error) {
      EXPECT_STREQ(error.what(), "SaveLoad is busy.");
    }
    ASSERT_TRUE(RunUntilDelivered([&] { return delivered.has_value(); }));
    EXPECT_EQ(*delivered, 76);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());

    // A graph that cannot be written fails on the worker's turn, as a file would.
    auto broken = Serial::Make<SzSaved>();
    broken->extra = Serial::Make<SzOrphan>();
    delivered.reset();
    {
      LogCapture log;
      EXPECT_EQ(Code(SaveLoad::Save(Header("broken"), broken.get(), callback, 0)), 9);
      EXPECT_FALSE(delivered);
      ASSERT_TRUE(RunUntilDelivered([&] { return delivered.has_value(); }));
    }
    EXPECT_EQ(*delivered, 648);
    EXPECT_FALSE(SaveLoad::busy());
    // The last argument makes even a threaded manager finish before it returns, hence 76 instead
    // of 9.
    EXPECT_EQ(Code(SaveLoad::Save(Header("two", 8), saved.get(), {}, 1, true)), 76);
    EXPECT_EQ(Code(SaveLoad::Delete({}, 2, true)), 100);
  }
  // The first manager is gone at the end of the block, so these headers and icons can only come
  // from the files. The sides 4 and 8 differ to show that each icon returns to its own slot.
  const Manager again;
  EXPECT_EQ(Code(again.result), Code(R::Metadata | R::Success));
  SaveLoad::Metadata first, second;
  ASSERT_TRUE(SaveLoad::GetMetadata(first, 0));
  ASSERT_TRUE(SaveLoad::GetMetadata(second, 1));
  ASSERT_TRUE(first.header.icon);
  ASSERT_TRUE(second.header.icon);
  EXPECT_EQ(first.header.icon->width(), 4);
  EXPECT_EQ(second.header.icon->width(), 8);
  EXPECT_EQ(second.header.icon->at(3, 5).g, 20);
  EXPECT_EQ(first.header.title, "one");
}
