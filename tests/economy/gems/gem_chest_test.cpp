/*
 * Checks the gem stash, a chest that stores gems and a guard who hands them out for payment. The
 * chest's count is kept in the campaign's save, so a stash on another island finds the same gems.
 * The guard can be paid while the chest holds a gem, he is safe and he is not busy with the lid;
 * the tests change these conditions and ask him again.
 */
#include "economy/gems/payable_gem_chest.h"

#include "economy/economy_world.h"
#include "economy/gems/payable_gem_guard.h"
#include "net/byte_buffer.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "units/droppables/coin.h"

namespace {

class GemStash : public testing::Test {
 protected:
  EconomyWorld world;
  // `world` is declared first, as the stash needs its managers when it is spawned. The stored gems
  // are set to 0 before the spawn, so that the chest does not start with gems left in the save.
  const Ref<SceneObject> stash = [] {
    CampaignSaveData::current()->storedGems = 0;
    const Ref<SceneObject> placed = Spawn("{extends: Prefabs/Buildings and Interactive/GemStash}");
    placed->setPosition({5.f, 0.875f, 0.f});
    return placed;
  }();
  const Ref<PayableGemChest> chest = stash->GetComponentInChildren<PayableGemChest>();
  const Ref<PayableGemGuard> guard = stash->GetComponentInChildren<PayableGemGuard>();
};

TEST_F(GemStash, StoredGemsBelongToTheCampaign) {
  chest->Pay();
  chest->Pay();
  EXPECT_EQ(chest->gemsStored(), 2);
  EXPECT_EQ(CampaignSaveData::current()->storedGems, 2);
  chest->OnGemTaken();
  EXPECT_EQ(CampaignSaveData::current()->storedGems, 1);
}

TEST_F(GemStash, ALargeStoreReachesAJoiningPeerAsAFullChestNotAnEmptyOne) {
  // The count goes out as one byte and is capped at 255. Merely cut down to its low byte, 256
  // would arrive as 0, an empty chest, and 1000 as 232.
  for (const auto& [stored, sent] : {std::pair{3, 3}, {255, 255}, {256, 255}, {1000, 255}}) {
    chest->setGemsStored(stored);
    ByteBuffer::PrepWriteBuffer();
    chest->GetSerializationData();
    const ByteView written = ByteBuffer::Written();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], sent) << stored;
    EXPECT_EQ(chest->gemsStored(), stored) << "the store itself is untouched";
  }
}

TEST_F(GemStash, TheGuardHandsOutOnlyWhatIsStoredAndOnlyWhileHeIsThere) {
  RunFrames(2);
  ASSERT_TRUE(guard->isSafe()) << "a safe day";
  EXPECT_FALSE(guard->CanPay(nullptr)) << "nothing stored";
  chest->setGemsStored(1);
  EXPECT_TRUE(guard->CanPay(nullptr));
  guard->setIsSafe(false);
  EXPECT_FALSE(guard->CanPay(nullptr));
  guard->setIsSafe(true);
  guard->Pay();
  EXPECT_FALSE(guard->CanPay(nullptr)) << "busy with the lid";

  chest->disableGemStorage = true;
  EXPECT_FALSE(chest->CanPay(nullptr));
}

TEST_F(GemStash, AGemStoredOnOneIslandIsDrawnOnAnotherButNotAtNightOutsideTheWalls) {
  chest->Pay();
  // The next island's stash, with the campaign's store.
  DestroyImmediate(stash);
  const Ref<SceneObject> next = Spawn("{extends: Prefabs/Buildings and Interactive/GemStash}");
  next->setPosition({5.f, 0.875f, 0.f});
  const Ref<PayableGemGuard> nextGuard = next->GetComponentInChildren<PayableGemGuard>();
  RunFrames(2);
  EXPECT_EQ(next->GetComponentInChildren<PayableGemChest>()->gemsStored(), 1);
  Dominion& realm = *Managers::Inst()->dominion;
  realm.BecomeSafe();
  RunFrames(2);
  EXPECT_TRUE(nextGuard->CanPay(nullptr));

  realm.border = {.left = -20.f, .right = 20.f};
  realm.BecomeUnsafe();
  RunFrames(2);
  EXPECT_TRUE(nextGuard->CanPay(nullptr)) << "within the walls he is shielded at night";
  // The stash stands at 5, so moving the right wall from 20 to 4 leaves it outside.
  realm.border = {.left = -20.f, .right = 4.f};
  RunFrames(2);
  EXPECT_FALSE(nextGuard->CanPay(nullptr)) << "outside them he is not";
  realm.BecomeSafe();
  RunFrames(2);
  EXPECT_TRUE(nextGuard->CanPay(nullptr)) << "and by day he is back";
}

TEST_F(GemStash, AnEndlessChestAlwaysHoldsOne) {
  chest->infiniteGems = true;
  chest->Pay();
  chest->OnGemTaken();
  chest->OnGemTaken();
  EXPECT_EQ(chest->gemsStored(), 1);
  RunFrames(2);
  EXPECT_TRUE(guard->CanPay(nullptr));
}

TEST_F(GemStash, PaidTheGuardThrowsOutAStoredGemAndTheLidShutsAfterItsDelay) {
  RunFrames(2);
  chest->setGemsStored(3);
  // The lid waits 3 seconds at a price of 4 and 5 seconds at a price of 10. The checks fall 0.2
  // seconds before that delay ends, 0.15 after it, and a second later, counted from the moment the
  // thrown gem, which is a Coin too, appears.
  for (const auto& [price, lidSeconds] : {std::pair{4, 3.f}, {10, 5.f}}) {
    guard->price = price;
    const int gemsBefore = LittleWorld::Count<Coin>();
    ASSERT_TRUE(guard->CanPay(nullptr)) << price;
    guard->Pay();
    ASSERT_TRUE(RunUntil([&] { return LittleWorld::Count<Coin>() > gemsBefore; }, 3.f)) << "his animation hands it out";
    RunSeconds(lidSeconds - 0.2f);
    EXPECT_TRUE(guard->CanPay(nullptr)) << "the lid still stands open, so he may be paid again";
    RunSeconds(0.35f);
    EXPECT_FALSE(guard->CanPay(nullptr)) << "while it shuts";
    RunSeconds(1.f);
    EXPECT_TRUE(guard->CanPay(nullptr)) << "and once it has shut";
  }
  // Three stored, less one for each of the two payments.
  EXPECT_EQ(chest->gemsStored(), 1);
}

}  // namespace
