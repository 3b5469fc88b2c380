#include "routine/events/skein_behaviour_time.h"
#include "routine/routine.h"
#include "saves/filer.h"
#include "support/testing.h"

namespace {

using Result = SaveLoadResult;

/// Storage that keeps each save waiting until it is told to answer, as a slow console's does. Loads and deletes are
/// answered at once.
class SlowStorage : public Component, public Filer::IAgent {
 public:
  bool onCompatiblePlatform() const override { return true; }
  Routine::Steps Init(Routine::Return<bool>&) override { return {}; }
  Routine::Steps TryLoad(std::string filename, Routine::Return<LoadResult>& result) override;
  Routine::Steps TrySave(std::string filename, std::string title, std::string details, Bytes stream,
                         Routine::Return<Result>& result) override;
  Routine::Steps TryDelete(std::string filename, Routine::Return<Result>& result) override;
  Routine::Steps TryGetExists(std::string filename, Routine::Return<bool>& result) override;
  ISkeinReturn<std::string, LoadResult> TryLoadRoutine() override { return Skein::Create<&SlowStorage::TryLoad>(this); }
  ISkeinReturn<std::string, std::string, std::string, Bytes, Result> TrySaveRoutine() override {
    return Skein::Create<&SlowStorage::TrySave>(this);
  }
  ISkeinReturn<std::string, Result> TryDeleteRoutine() override { return Skein::Create<&SlowStorage::TryDelete>(this); }
  ISkeinReturn<std::string, bool> TryGetExistsRoutine() override {
    return Skein::Create<&SlowStorage::TryGetExists>(this);
  }

  bool answerSaves = false;
};

}  // namespace

REFLECT(SlowStorage, Component) {}

ROUTINE(SlowStorage::TryLoad).Waits(0).Slots("filename");
Routine::Steps SlowStorage::TryLoad(std::string, Routine::Return<LoadResult>& result) {
  result = LoadResult{Filer::LoadFail(Result::MissingData)};
  co_return;
}

ROUTINE(SlowStorage::TrySave).Waits(1).Slots("filename", "title", "details", "stream");
Routine::Steps SlowStorage::TrySave(std::string, std::string, std::string, Bytes, Routine::Return<Result>& result) {
  co_yield Wait::Until().True([this] { return answerSaves; });
  result = Result::Save | Result::Success;
}

ROUTINE(SlowStorage::TryDelete).Waits(0).Slots("filename");
Routine::Steps SlowStorage::TryDelete(std::string, Routine::Return<Result>& result) {
  result = Result::Delete | Result::Success;
  co_return;
}

ROUTINE(SlowStorage::TryGetExists).Waits(0).Slots("filename");
Routine::Steps SlowStorage::TryGetExists(std::string, Routine::Return<bool>& result) {
  result = false;
  co_return;
}

namespace {

// Operations on the storage take their turns. One that is given up holds up none of those behind it: a delete queued
// behind a slow save and a load that was called off runs as soon as the save is answered, and a load queued behind a
// save that is called off while the storage has it runs at once.
TEST(StorageTurns, AnOperationGivenUpHoldsUpNoneBehindIt) {
  if (!SkeinBehaviourTime::anyExist()) SkeinBehaviourTime::CreateDefault();
  const Ref<SlowStorage> storage = Spawn("{name: Engagement}")->AddComponent<SlowStorage>();
  Filer::FlushFiler();
  const ISkeinReturn<bool> init = Filer::Init();
  (void)init->Start();
  ASSERT_TRUE(RunUntil([&] { return init->completed(); }));
  ASSERT_TRUE(init->peekReturnValue());

  const auto& save = Filer::TrySave();
  (void)save->Start(std::string("campaign"), std::string("Title"), std::string("Details"), ToBytes("realm"));
  const auto& load = Filer::TryLoad();
  (void)load->Start(std::string("island"));
  RunFrames(2);
  ASSERT_TRUE(save->running()) << "the storage has not answered the save";
  ASSERT_TRUE(load->running()) << "the load waits for its turn";
  load->Stop();
  const auto& erase = Filer::TryDelete();
  (void)erase->Start(std::string("island"));
  RunFrames(2);
  EXPECT_TRUE(erase->running()) << "the delete waits for the save";

  storage->answerSaves = true;
  ASSERT_TRUE(RunUntil([&] { return save->completed(); }, 2.f));
  EXPECT_EQ(save->peekReturnValue(), Result::Save | Result::Success);
  ASSERT_TRUE(RunUntil([&] { return erase->completed(); }, 2.f)) << "the delete is still waiting";
  EXPECT_EQ(erase->peekReturnValue(), Result::Delete | Result::Success);

  storage->answerSaves = false;
  (void)save->Start(std::string("campaign"), std::string("Title"), std::string("Details"), ToBytes("realm"));
  (void)load->Start(std::string("island"));
  RunFrames(2);
  ASSERT_TRUE(load->running()) << "the load waits for the save";
  save->Stop();
  EXPECT_TRUE(RunUntil([&] { return load->completed(); }, 2.f)) << "the load is still waiting";
}

}  // namespace
