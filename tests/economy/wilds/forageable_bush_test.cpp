/*
 * Tests a paid bush and its berry cluster through a whole round: paying marks the cluster as a
 * forage job with the dominion, finished visits use up its hit points, and the emptied cluster
 * drops coins and later regrows. The last tests write and read the bush's save record, which
 * carries the state of its cluster.
 */
#include "economy/wilds/forageable_bush.h"

#include "common/scene/managers.h"
#include "economy/wilds/payable_bush.h"
#include "realm/dominion.h"
#include "units/droppables/coin.h"
#include "units/little_world.h"

namespace {

class BerryBush : public testing::Test {
 protected:
  // The fields go into the cluster's component as they are. Doubled braces come out of Format as
  // single ones, and only {0} is replaced. The tests give ranges with equal ends, such as [3, 3],
  // so that nothing is left to chance.
  Ref<PayableBush> Grow(std::string_view clusterFields) {
    const Ref<SceneObject> object = Spawn(Format(
        R"({{extends: Prefabs/Environment/BerryBush,
            children: [{{name: Berries, components: {{ForageableBush: {{{0}}}}}}}]}})",
        clusterFields));
    return object->GetComponent<PayableBush>();
  }
  static Ref<ForageableBush> ClusterOf(Ref<PayableBush> bush) { return bush->GetComponentInChildren<ForageableBush>(); }
  static int Coins() { return LittleWorld::Count<Coin>(); }
  static bool IsForageJob(Ref<ForageableBush> cluster) { return Managers::Inst()->dominion->CheckForage(cluster); }

  LittleWorld world;
};

TEST_F(BerryBush, ThreeVisitsEmptyAClusterWhichThenDropsOneCoinMoreThanItsYield) {
  const Ref<PayableBush> bush = Grow("hpRange: [3, 3], coinYield: [2, 2], berryRespawnInterval: [100, 100]");
  const Ref<ForageableBush> cluster = ClusterOf(bush);
  ASSERT_TRUE(bush->CanPay(nullptr));
  bush->Pay();
  EXPECT_FALSE(bush->CanPay(nullptr));
  EXPECT_TRUE(cluster->JobAvailable());
  EXPECT_TRUE(IsForageJob(cluster));

  cluster->OnJobFinish(nullptr);
  cluster->OnJobFinish(nullptr);
  EXPECT_TRUE(cluster->hasBerries());
  const int before = Coins();
  cluster->OnJobFinish(nullptr);
  EXPECT_FALSE(cluster->hasBerries());
  EXPECT_FALSE(IsForageJob(cluster));
  // A yield of 2 makes 3 coins: one at once, the others about 0.2 s and 0.4 s later, so all are
  // out after the half second below.
  RunFrames(2);
  EXPECT_EQ(Coins(), before + 1) << "the first coin falls at once";
  RunSeconds(0.5f);
  EXPECT_EQ(Coins(), before + 3) << "then one every 0.2 s";

  cluster->OnJobFinish(nullptr);
  RunSeconds(1.f);
  EXPECT_EQ(Coins(), before + 3) << "an empty cluster drops nothing more";
}

TEST_F(BerryBush, BerriesGrowBackAfterTheirDelayAndTheBushCanBePaidAgain) {
  const Ref<PayableBush> bush = Grow("hpRange: [1, 1], coinYield: [0, 0], berryRespawnInterval: [5, 5]");
  bush->Pay();
  ClusterOf(bush)->OnJobFinish(nullptr);
  // With one hit point a single visit empties the cluster. The checks at 4 s and 6 s lie on either
  // side of the 5 s delay.
  RunSeconds(4.f);
  EXPECT_FALSE(ClusterOf(bush)->hasBerries());
  EXPECT_FALSE(bush->CanPay(nullptr));
  RunSeconds(2.f);
  EXPECT_TRUE(ClusterOf(bush)->hasBerries());
  EXPECT_TRUE(bush->CanPay(nullptr));
}

TEST_F(BerryBush, ALoadedClusterKeepsItsStateUntilItLeavesTheIslandAndComesBackFresh) {
  const Ref<PayableBush> bush = Grow("hpRange: [3, 3], berryRespawnInterval: [100, 100]");
  const Ref<ForageableBush> cluster = ClusterOf(bush);
  // These 50 s tell the two delays apart: one counted from the spawn would end 50 s after the
  // load, while one counted from the load is still running at 99 s and over at 101 s.
  RunSeconds(50.f);
  bush->ApplyData(PayableBushData{true, {{0, false, true}}});
  EXPECT_FALSE(cluster->hasBerries());
  RunSeconds(99.f);
  EXPECT_FALSE(cluster->hasBerries()) << "the regrowth delay starts again at the load";
  RunSeconds(2.f);
  EXPECT_TRUE(cluster->hasBerries());

  bush->ApplyData(PayableBushData{true, {{2, true, false}}});
  EXPECT_TRUE(IsForageJob(cluster)) << "a marked cluster is a job again at once";
  bush->object()->SetActive(false);
  EXPECT_FALSE(IsForageJob(cluster));

  bush->object()->SetActive(true);
  EXPECT_EQ(cluster->GetData().hp, 3) << "back from its pool it is fresh, not the loaded state";
  EXPECT_FALSE(cluster->GetData().marked);
}

TEST_F(BerryBush, ItsSaveRecordHoldsEveryCluster) {
  const Ref<PayableBush> bush = Grow("hpRange: [2, 2]");
  bush->Pay();
  const auto saved = bush->RetrieveData().As<PayableBushData>();
  EXPECT_TRUE(saved.paid);
  ASSERT_EQ(saved.bushDatas.size(), 1u);
  EXPECT_EQ(saved.bushDatas[0].hp, 2);
  EXPECT_TRUE(saved.bushDatas[0].marked);

  // Two records meet one cluster: the first sets its hit points to 1, the second has nowhere to
  // go.
  bush->ApplyData(PayableBushData{false, {{1, false, false}, {3, true, false}}});
  EXPECT_EQ(ClusterOf(bush)->GetData().hp, 1) << "a record beyond its clusters is passed over";
  bush->ApplyData(PayableBushData{true, {}});
  EXPECT_EQ(ClusterOf(bush)->GetData().hp, 1) << "and a cluster without a record keeps what it has";
  EXPECT_FALSE(bush->CanPay(nullptr)) << "paid";
}

}  // namespace
