#include "citizens/character.h"
#include "citizens/beggar.h"
#include "citizens/peasant.h"
#include "citizens/worker.h"
#include "common/scene/pool.h"
#include "net/byte_buffer.h"
#include "net/crpc_data.h"
#include "saves/saved_record.h"
#include "units/damage_source.h"
#include "units/damageable.h"
#include "units/droppables/droppable_tool.h"
#include "units/little_world.h"
#include "units/wallet/wallet.h"

namespace {

TEST(Character, AHitCostsAWorkerHisHammerAndAPeasantHisTrade) {
  LittleWorld world;
  const Ref<Worker> worker = world.Spawn<Worker>("Prefabs/Characters/Worker", 0.f);
  const Ref<SceneObject> troll = Spawn("{}");
  RunSeconds(0.5f);

  worker->GetComponent<Damageable>()->ReceiveDamage(1, troll, DamageSource::Troll);
  RunFrames();
  EXPECT_FALSE(worker->activeInHierarchy());
  const Ref<Peasant> peasant = LittleWorld::Find<Peasant>();
  ASSERT_TRUE(peasant);
  const Ref<DroppableTool> hammer = LittleWorld::Find<DroppableTool>();
  ASSERT_TRUE(hammer);
  EXPECT_EQ(hammer->tag(), "Hammer");

  // Stunned, he cannot be hurt; once up again, the next hit leaves a vagrant.
  peasant->GetComponent<Damageable>()->ReceiveDamage(1, troll, DamageSource::Troll);
  RunFrames();
  EXPECT_TRUE(peasant->activeInHierarchy());
  RunSeconds(3.5f);
  peasant->GetComponent<Damageable>()->ReceiveDamage(1, troll, DamageSource::Troll);
  RunFrames();
  EXPECT_FALSE(peasant->activeInHierarchy());
  EXPECT_EQ(LittleWorld::Count<Beggar>(), 1);
}

// A joining client takes a citizen's colours and purse from the host's catch-up, and only from one of the right length.
TEST(Character, TakesTheCatchUpOnlyWhenItHasTheRightLength) {
  LittleWorld world;
  const Ref<Character> host = world.Spawn<Character>("Prefabs/Characters/Peasant", 0.f);
  const Ref<Character> client = world.Spawn<Character>("Prefabs/Characters/Peasant", 2.f);
  RunFrames();
  host->GetComponent<Wallet>()->setCoins(3);
  host->setSkinColor({1.f, 0.f, 0.f, 1.f});
  const IRPCData record = host->GatherCatchupData();

  Bytes longer = record.data;
  longer.push_back(0);
  for (const Bytes& wrong : {Bytes(record.data.begin(), record.data.end() - 1), longer}) {
    LogCapture log;
    client->ApplyCatchupData(wrong);
    EXPECT_TRUE(log.Contains("bytes during deserialization")) << wrong.size() << " bytes";
    EXPECT_EQ(client->GetComponent<Wallet>()->coins(), 0) << "nothing is applied";
  }
  client->ApplyCatchupData(record.data);
  EXPECT_EQ(client->GetComponent<Wallet>()->coins(), 3);
  EXPECT_EQ(client->skinColor(), host->skinColor());
}

// A purse the host tells of is taken whole or not at all: one that holds less than nothing leaves both counts as they
// were.
TEST(Character, APurseCaughtUpWithLessThanNothingIsDroppedWhole) {
  LittleWorld world;
  const Ref<Wallet> wallet = world.Spawn<Character>("Prefabs/Characters/Peasant", 0.f)->GetComponent<Wallet>();
  RunFrames();
  wallet->setCoins(4);
  wallet->setGems(2);
  for (const auto& [coins, gems] : {std::pair{-1, 7}, std::pair{7, -1}}) {
    ByteBuffer::PrepWriteBuffer();
    ByteBuffer::Write(coins, gems);
    const Bytes data(ByteBuffer::Written().begin(), ByteBuffer::Written().end());
    LogCapture log;
    wallet->ApplyCatchupData(data);
    EXPECT_TRUE(log.Contains("cannot hold less than nothing")) << coins << " coins, " << gems << " gems";
    EXPECT_EQ(wallet->coins(), 4) << coins << " coins, " << gems << " gems";
    EXPECT_EQ(wallet->gems(), 2) << coins << " coins, " << gems << " gems";
  }
}

// A purse's record in the island file is a count like the others there: one below nothing or beyond what the purse
// holds is held to its range, so that a loaded purse is never in debt and loses no more than it could not have held.
TEST(Character, APurseLoadedOutOfItsRangeIsHeldToIt) {
  LittleWorld world;
  const Ref<Wallet> wallet = world.Spawn<Character>("Prefabs/Characters/Peasant", 0.f)->GetComponent<Wallet>();
  RunFrames();
  const int most = wallet->maxCoins;
  for (const auto& [saved, coins, gems] : {std::tuple{R"({"coins": -3, "gems": 99999})", 0, most},
                                           std::tuple{R"({"coins": 99999, "gems": -3})", most, 0}}) {
    wallet->ApplyData(SavedRecord("WalletData", saved));
    EXPECT_EQ(wallet->coins(), coins) << saved;
    EXPECT_EQ(wallet->gems(), gems) << saved;
  }
}

// Citizens come out of a pool: what one life left behind, carried off the boat or kept out of reach, is not the next's.
TEST(Character, APooledCitizenStartsItsNextLifeUpAndGrabbable) {
  LittleWorld world;
  const Ref<Character> peasant = world.Spawn<Character>("Prefabs/Characters/Peasant", 0.f);
  RunFrames(2);
  peasant->MakeUngrabbable(100.f);
  peasant->BecomeInert();
  Pool::Despawn(peasant->object());
  RunFrames(2);
  const Ref<Character> again = world.Spawn<Character>("Prefabs/Characters/Peasant", 3.f);
  ASSERT_EQ(again, peasant);
  RunFrames(2);
  EXPECT_FALSE(again->inert);
  EXPECT_TRUE(again->CanBeGrabbedNow());
}

// A peasant saved while he lay stunned wakes from the load up and able to be hurt: the stun that kept him safe is not
// saved, and nothing would end it.
TEST(Character, APeasantSavedWhileStunnedCanBeHurtAfterTheLoad) {
  LittleWorld world;
  const Ref<Peasant> stunned = world.Spawn<Peasant>("Prefabs/Characters/Peasant", 0.f);
  RunFrames(2);
  stunned->Stun(1);
  const SavedRecord body = stunned->GetComponent<Damageable>()->RetrieveData();
  const SavedRecord self = stunned->GetComponent<Character>()->RetrieveData();

  const Ref<Peasant> loaded = world.Spawn<Peasant>("Prefabs/Characters/Peasant", 3.f);
  RunFrames(2);
  loaded->GetComponent<Damageable>()->ApplyData(body);
  loaded->GetComponent<Character>()->ApplyData(self);
  RunSeconds(5.f);
  EXPECT_FALSE(loaded->GetComponent<Damageable>()->invulnerable);
}

}  // namespace
