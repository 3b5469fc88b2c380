/*
 * Tests paying to sail, the bell that calls the crew, and the lighthouse that brings in a boat.
 * The dock tests share a fixture that fills the realm's player slots and sets a boat beside the
 * dock; each test then moves a monarch, pays or rings, and lets simulated time run before it looks
 * at the outcome. The lighthouse tests work on the game's own prefab instead, placed switched off
 * in one and running in the other.
 */
#include "buildings/ship/boat_sail_position.h"

#include "buildings/bare_realm.h"
#include "buildings/ship/boat.h"
#include "buildings/ship/boat_summoning_bell.h"
#include "buildings/ship/lighthouse.h"
#include "monarch/player.h"
#include "platform/stats/stats.h"
#include "saves/campaign_save_data.h"

namespace {

/// A dock at 0 with its bell, a boat beside it, and two monarchs who only stand about.
class SailPositionTest : public BareRealm {
 protected:
  void SetUp() override {
    BareRealm::SetUp();
    dock = Spawn(R"(
components:
  BoatSailPosition: {playerPayDistance: 1, p1Hint: ./P1Hint, p2Hint: ./P2Hint}
children:
  - {name: Bell, components: {BoatSummoningBell: {}}}
  - {name: P1Hint, active: false}
  - {name: P2Hint, active: false}
)")
               ->GetComponent<BoatSailPosition>();
    bell = dock->GetComponentInChildren<BoatSummoningBell>();
    // The loop writes through pointers into the realm's own player slots. At x = 10 both monarchs
    // stand well outside the pay distance of 1, so nothing can be paid until a test moves one of
    // them.
    for (Ref<Player>* monarch : {&realm().playerOne, &realm().playerTwo}) {
      *monarch = Spawn("active: false\ncomponents: {Player: {}}")->GetComponent<Player>();
      (*monarch)->setX(10.f);
    }
    boat = Spawn("{position: [0.05, -0.71875, 0], components: {Boat: {}}}")->GetComponent<Boat>();
    // The first test expects the boat to be known to the dock already, which these two frames
    // allow for.
    RunFrames(2);
  }

  // The flag is static and outlives the fixture. Left on, it would make later tests wait for a
  // second monarch too.
  void TearDown() override { Managers::COOP_ENABLED = false; }

  Ref<BoatSailPosition> dock;
  Ref<BoatSummoningBell> bell;
  Ref<Boat> boat;
};

TEST_F(SailPositionTest, IsPaidOnlyWithTheBoatThereAndEveryMonarchAtThePayPoint) {
  ASSERT_EQ(dock->boat(), boat) << "the boat arrived at once";
  EXPECT_FALSE(dock->CanPay(realm().playerOne)) << "the monarch is away";
  realm().playerOne->setX(0.5f);
  EXPECT_TRUE(dock->CanPay(realm().playerOne));

  Managers::COOP_ENABLED = true;
  EXPECT_FALSE(dock->CanPay(realm().playerOne)) << "the second monarch is away";
  RunSeconds(2.5f);
  EXPECT_FALSE(dock->FindChild("P1Hint")->activeSelf());
  EXPECT_TRUE(dock->FindChild("P2Hint")->activeSelf()) << "the one who is waited for is called";

  realm().playerTwo->setX(-0.5f);
  EXPECT_TRUE(dock->CanPay(realm().playerTwo));
  RunSeconds(2.5f);
  EXPECT_FALSE(dock->FindChild("P2Hint")->activeSelf());
}

TEST_F(SailPositionTest, TheBellCallsTheCrewAndThenRestsForTwentySeconds) {
  EXPECT_TRUE(bell->CanPay(nullptr));
  bell->Pay();
  EXPECT_TRUE(boat->HasSummonedPassengers);
  EXPECT_TRUE(realm().CheckWork(boat)) << "workers may now come aboard";
  EXPECT_FALSE(bell->CanPay(nullptr));
  RunSeconds(19.5f);
  EXPECT_FALSE(bell->CanPay(nullptr));

  // A joining client learns how long ago it rang.
  const IRPCData data = bell->GatherCatchupData();
  // The record was taken 19.5 seconds after the ring. By now 20.5 have passed and the bell is
  // free, but applying the record sets it back to 19.5, so it rests for another half second and is
  // free again after the next full one.
  RunSeconds(1.f);
  EXPECT_TRUE(bell->CanPay(nullptr));
  bell->ApplyCatchupData(data.data);
  EXPECT_FALSE(bell->CanPay(nullptr));
  RunSeconds(1.f);
  EXPECT_TRUE(bell->CanPay(nullptr));
}

TEST_F(SailPositionTest, PayingItClearsTheCountsOfPlanksPaidFor) {
  Stats& stats = *Managers::Inst()->stats;
  stats.SetStat(Stat::P1_PaidForShipPieces, 7.f);
  stats.SetStat(Stat::P2_PaidForShipPieces, 5.f);
  realm().boat = nullptr;  // nobody sails here: only the counts are looked at
  dock->Pay();
  EXPECT_EQ(stats.GetInt(Stat::P1_PaidForShipPieces), 0);
  EXPECT_EQ(stats.GetInt(Stat::P2_PaidForShipPieces), 0);
  EXPECT_EQ(stats.GetInt(Stat::P1_PaidEverythingForSailAway), 0) << "both paid, so neither paid everything";
  RunFrames(2);
  EXPECT_TRUE(realm().playerOne->isOnBoat);
}

}  // namespace

namespace {

using LighthouseTest = BareRealm;

// The lighthouse stays switched off: at its start it takes stock of the land for the campaign, which is not here.
TEST_F(LighthouseTest, PutsTheArrivingBoatBesideItOnTheCampfiresSide) {
  for (const float x : {30.f, -30.f}) {
    const Ref<Lighthouse> lighthouse =
        Instantiate(Content::Load<Lighthouse>("Prefabs/Buildings and Interactive/Lighthouse1"),
                    Placement{.parent = gameLayer, .position = Vector3(x, 0.875f, 0.f), .active = false});
    const Ref<Boat> boat = lighthouse->SpawnBoat();
    RunFrames();
    // The offset is taken towards x = 0 on either side: at 30 the boat stands at 30 minus the
    // offset, at -30 at -30 plus it.
    EXPECT_FLOAT_EQ(boat->x(), x - Mathf::Sign(x) * lighthouse->boatSpawnOffset);
    EXPECT_EQ(boat->state, Boat::State::Pushing);
    EXPECT_EQ(realm().boat, boat);
    // Removed, with a frame for it to take effect, so that the next pass meets its own boat in the
    // realm and not this one.
    Destroy(boat->object());
    RunFrames();
  }
}

}  // namespace

namespace {

using LighthouseAloneTest = BareRealm;

// Outside a whole island there is no land to sum up: the lighthouse stands, and the campaign's map is left as it was.
TEST_F(LighthouseAloneTest, StandsWithoutAnIslandAndLeavesTheLandsSummaryAlone) {
  const Ref<Lighthouse> lighthouse =
      Instantiate(Content::Load<Lighthouse>("Prefabs/Buildings and Interactive/Lighthouse1"),
                  Placement{.parent = gameLayer, .position = Vector3(30.f, 0.875f, 0.f)});
  RunFrames(2);
  EXPECT_EQ(realm().lighthouse, lighthouse);
  EXPECT_TRUE(CampaignSaveData::current()->currentReign.landData.empty());
}

}  // namespace
