/*
 * Tests how long a rift lives and when its entrance may be paid. The fixture places one entrance,
 * and rifts are bound to it by CreatedByTeleporter; the remaining life is read back through the
 * save record, so saving is tested along with the countdown.
 */
#include "economy/teleporters/teleporter_rift.h"

#include "economy/economy_world.h"
#include "economy/teleporters/payable_teleporter.h"

namespace {

class Rift : public testing::Test {
 protected:
  static Ref<TeleporterRift> Open(Ref<PayableTeleporter> from, float timeToLive) {
    const Ref<TeleporterRift> rift =
        EconomyWorld::Place<TeleporterRift>("{extends: Prefabs/Buildings and Interactive/TeleporterRift}", 12.f);
    rift->CreatedByTeleporter(from, timeToLive);
    return rift;
  }
  static float TimeToLive(Ref<TeleporterRift> rift) { return rift->RetrieveData().As<TeleporterRiftData>().timeToLive; }

  // The world is declared before the entrance because members are built in this order, and the
  // entrance is placed into it.
  EconomyWorld world;
  const Ref<PayableTeleporter> entrance =
      EconomyWorld::Place<PayableTeleporter>("{extends: Prefabs/Buildings and Interactive/Teleporter}", 0.f);
};

TEST_F(Rift, ItSavesTheTimeThatIsLeftAlsoAfterALoad) {
  // A time to live of 0 stands for the full 30 s, so 20 s are left after 10.
  const Ref<TeleporterRift> fresh = Open(entrance, 0.f);
  RunSeconds(10.f);
  EXPECT_NEAR(TimeToLive(fresh), 20.f, 0.1f) << "30 s of life, 10 of them gone";

  const Ref<TeleporterRift> loaded = Open(entrance, 20.f);
  RunSeconds(5.f);
  EXPECT_NEAR(TimeToLive(loaded), 15.f, 0.1f) << "not the whole delay again";
}

TEST_F(Rift, OneRiftAtATimeFromAnEntranceAndItVanishesWhenItsTimeIsUp) {
  const Ref<TeleporterRift> rift = Open(entrance, 3.f);
  EXPECT_TRUE(entrance->gotRift);
  EXPECT_TRUE(rift->createdByTeleportation);
  RunSeconds(2.f);
  EXPECT_TRUE(rift);
  // 2 s and 1.5 s make 3.5 s, just past the life of 3 s.
  RunSeconds(1.5f);
  EXPECT_FALSE(rift);
  EXPECT_FALSE(entrance->gotRift) << "the entrance may open another";
}

TEST_F(Rift, AnUnlinkedTeleporterRestsAfterEachUseAndALinkedPairWaitsForBothEnds) {
  ASSERT_TRUE(entrance->CanPay(nullptr));
  const Ref<PayableTeleporter> partner =
      EconomyWorld::Place<PayableTeleporter>("{extends: Prefabs/Buildings and Interactive/Teleporter}", 30.f);
  partner->Link(entrance);
  EXPECT_EQ(entrance->linkedTo, partner);
  EXPECT_EQ(partner->linkedTo, entrance);
  EXPECT_FALSE(entrance->CanPay(nullptr)) << "linking lets the entrance rest";
  // The rest has to be over first, so that only the partner's absence can refuse the payment
  // below.
  RunSeconds(entrance->cooldown + 0.5f);
  EXPECT_TRUE(entrance->CanPay(nullptr));

  partner->object()->SetActive(false);
  EXPECT_FALSE(entrance->CanPay(nullptr)) << "its partner is away";
  partner->object()->SetActive(true);
  EXPECT_TRUE(entrance->CanPay(nullptr));
}

}  // namespace
