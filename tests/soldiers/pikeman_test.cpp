#include "soldiers/pikeman.h"
#include "citizens/fish.h"
#include "citizens/peasant.h"
#include "common/scene/pool.h"
#include "engine/physics/collider.h"
#include "realm/dominion.h"
#include "routine/events/skein_behaviour_time.h"
#include "soldiers/pike_head.h"
#include "units/damage_source.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "units/droppables/degradable_tool.h"
#include "units/little_world.h"

namespace {

// A peasant takes up a pike that has that many uses left, and the pikeman he becomes runs it into trolls.
TEST(Pikeman, APikeLeavesAPeasantAfterItsLastHitOnAnEnemy) {
  for (const int uses : {12, 3}) {
    SCOPED_TRACE(Format("{0} uses", uses));
    LittleWorld world;
    const Ref<DegradableTool> pike = world.Spawn<DegradableTool>("Prefabs/Objects/ToolPike", 3.f, 0.2f);
    ASSERT_TRUE(pike);
    EXPECT_EQ(pike->startingUses, 12);
    pike->currentUses = uses;
    world.Spawn<Peasant>("Prefabs/Characters/Peasant", 0.f);
    ASSERT_TRUE(RunUntil([] { return LittleWorld::Count<Pikeman>() > 0; }, 20.f));
    const Ref<Pikeman> pikeman = LittleWorld::Find<Pikeman>();
    EXPECT_EQ(pikeman->remainingPikeUses, uses);

    const Ref<PikeHead> head = pikeman->GetComponentInChildren<PikeHead>(true);
    ASSERT_TRUE(head);
    head->object()->SetActive(true);
    head->setEnabled(true);
    const Ref<Damageable> troll = world.Spawn<Damageable>("Prefabs/Enemies/Troll", pikeman->x() + 20.f);
    troll->setHitPoints(100);
    RunFrames();
    const Ref<Collider> body = troll->GetComponentInChildren<Collider>();
    ASSERT_TRUE(body);
    for (int hit = 1; hit < uses; ++hit) head->OnTriggerEnter(body);
    RunFrames();
    EXPECT_TRUE(pikeman->activeInHierarchy()) << "one use is left";
    EXPECT_EQ(LittleWorld::Count<Peasant>(), 0);
    head->OnTriggerEnter(body);
    RunFrames(2);
    EXPECT_FALSE(pikeman->activeInHierarchy()) << "the last one breaks it";
    EXPECT_EQ(LittleWorld::Count<Peasant>(), 1);
  }
}

TEST(Pikeman, ADroppedPikeKeepsItsUsesAndSoDoesItsSave) {
  LittleWorld world;
  world.Spawn<DegradableTool>("Prefabs/Objects/ToolPike", 3.f, 0.2f);
  world.Spawn<Peasant>("Prefabs/Characters/Peasant", 0.f);
  ASSERT_TRUE(RunUntil([] { return LittleWorld::Count<Pikeman>() > 0; }, 20.f));
  const Ref<Pikeman> pikeman = LittleWorld::Find<Pikeman>();
  for (int hit = 0; hit < 4; ++hit) pikeman->DecrementPikeUses();
  ASSERT_EQ(pikeman->remainingPikeUses, 8);

  pikeman->GetComponent<Damageable>()->ReceiveDamage(1, Spawn("{}"), DamageSource::Troll);
  RunSeconds(0.5f);
  ASSERT_FALSE(pikeman->activeInHierarchy());
  const Ref<DegradableTool> dropped = LittleWorld::Find<DegradableTool>();
  ASSERT_TRUE(dropped) << "a hit makes him drop it";
  EXPECT_EQ(dropped->currentUses, 8);

  const SavedRecord saved = dropped->RetrieveData();
  const Ref<DegradableTool> loaded =
      Spawn("{extends: Prefabs/Objects/ToolPike, active: false}")->GetComponent<DegradableTool>();
  loaded->ApplyData(saved);
  loaded->object()->SetActive(true);
  RunFrames();
  EXPECT_EQ(loaded->currentUses, 8) << "and a reload keeps what is left of it";
}

// A summons belongs to the pikeman who heard the bell. Without a ship to board he goes back to his day.
TEST(Pikeman, ASummonsWithNoShipSendsHimBackToFishing) {
  LittleWorld world;
  const Ref<Pikeman> pikeman = world.Spawn<Pikeman>("Prefabs/Characters/Pikeman", 3.f);
  RunFrames(2);
  pikeman->summonedToBoat = true;
  ASSERT_TRUE(RunUntil([&] { return !pikeman->summonedToBoat; }, 2.f)) << "no ship: he is no longer summoned";
  RunFrames(2);
  EXPECT_NE(pikeman->state(), Pikeman::State::ShouldEmbark);
  EXPECT_NE(pikeman->state(), Pikeman::State::Inert);
}

// What the pool gives back is a new pikeman: no summons, not aboard, and his post on the side he now stands.
TEST(Pikeman, APooledPikemanKeepsNothingOfHisLastLife) {
  LittleWorld world;
  const Ref<Pikeman> pikeman = world.Spawn<Pikeman>("Prefabs/Characters/Pikeman", 6.f);
  RunFrames(2);
  pikeman->summonedToBoat = true;
  Pool::Despawn(pikeman->object());
  RunFrames(2);
  const Ref<Pikeman> again = world.Spawn<Pikeman>("Prefabs/Characters/Pikeman", -6.f);
  ASSERT_EQ(again, pikeman);
  RunFrames(2);
  EXPECT_FALSE(again->summonedToBoat);
  EXPECT_EQ(again->assignedGP.side, Side::Left);
  const Bytes record = again->GatherCatchupData().data;
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0], 0) << "not aboard";
}

// A pikeman at a fish: the fish he leaves in mid-catch is there for the next one.
class PikemanAtAFish : public testing::Test {
 protected:
  void SetUp() override {
    LittleWorld::SetHour(12.f);
    pikeman = world.Spawn<Pikeman>("Prefabs/Characters/Pikeman", 3.f);
    ASSERT_TRUE(RunUntil([&] { return pikeman->state() == Pikeman::State::Fishing; }, 5.f));
    fish = world.Spawn<Fish>("Prefabs/Wildlife/Fish", 6.f);
    ASSERT_TRUE(RunUntil([&] { return fish->ActorsNeeded() == 0; }, 60.f)) << "he casts at it";
  }

  LittleWorld world;
  Ref<Fish> fish;
  Ref<Pikeman> pikeman;
};

TEST_F(PikemanAtAFish, DespawnedInMidCatchHeLeavesTheFishToTheNext) {
  Pool::Despawn(pikeman->object());
  EXPECT_EQ(fish->ActorsNeeded(), 1);
}

// He casts from the water's edge, a little nearer than he stands. Despawned there, his next life from the pool stands
// where a pikeman stands.
TEST_F(PikemanAtAFish, DespawnedInMidCatchHeComesBackAwayFromTheWatersEdge) {
  const Ref<Pikeman> dry = world.Spawn<Pikeman>("Prefabs/Characters/Pikeman", -3.f);
  RunFrames(2);
  const float standing = dry->z();
  ASSERT_TRUE(RunUntil([&] { return std::abs(pikeman->z() - standing) > 0.05f; }, 5.f)) << "he steps to the water";
  Pool::Despawn(pikeman->object());
  RunFrames(2);
  const Ref<Pikeman> again = world.Spawn<Pikeman>("Prefabs/Characters/Pikeman", -6.f);
  ASSERT_EQ(again, pikeman);
  RunFrames(2);
  EXPECT_NEAR(again->z(), standing, 0.05f);
}

// A pikeman at a fish lands it in a few seconds and leaves a coin for the vagrants. The catch is credited only while
// the fish is still there: one that swam off between the catch and the credit leaves no coin.
TEST_F(PikemanAtAFish, LandsItForACoinUnlessItSwimsOffBeforeTheCatchEnds) {
  int coins = LittleWorld::Count<Coin>();
  ASSERT_TRUE(RunUntil([&] { return LittleWorld::Count<Coin>() > coins; }, 10.f)) << "he lands it";
  EXPECT_FALSE(fish->activeInHierarchy()) << "and the fish is gone";

  fish = world.Spawn<Fish>("Prefabs/Wildlife/Fish", 6.f);
  ASSERT_TRUE(RunUntil([&] { return fish->ActorsNeeded() == 0; }, 60.f)) << "he casts at the next";
  coins = LittleWorld::Count<Coin>();
  ASSERT_TRUE(Content::CallMethod(pikeman->object(), "OnFishCaught"));
  Pool::Despawn(fish->object());
  RunSeconds(5.f);
  EXPECT_EQ(LittleWorld::Count<Coin>(), coins) << "no coin for a fish that has gone";
}

}  // namespace
