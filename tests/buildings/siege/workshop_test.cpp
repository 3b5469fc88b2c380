/*
 * Runs the workshop's trade: it sells a catapult, and its annex sells oil barrels that workers
 * roll to that catapult. SetUp places the workshop and takes the annex from it. The barrel tests
 * enable barrels, pay for a catapult and wait out the delay before they pay the annex. From there
 * they follow the barrel's target, its job and its loading, including the loss of the catapult
 * midway. The realm's border matters too, since it decides where the catapult has its post.
 */
#include "buildings/siege/payable_workshop.h"

#include "buildings/bare_realm.h"
#include "buildings/siege/catapult.h"
#include "buildings/siege/payable_workshop_barrel.h"
#include "buildings/siege/rollable_oil_barrel.h"
#include "common/scene/pool.h"
#include "economy/shops/shop_planner.h"
#include "services/audio/audio_emitter.h"
#include "units/damageable.h"

namespace {

/// The game's workshop on the right of the campfire, with the pools of what it makes.
class WorkshopTest : public BareRealm {
 protected:
  void SetUp() override {
    BareRealm::SetUp();
    // The planner is in Managers before the workshop is instantiated, so the workshop can find it
    // from its first frame.
    Managers::Inst()->shopPlanner = Spawn("components: {ShopPlanner: {}}")->GetComponent<ShopPlanner>();
    for (const char* pool : {"CatapultBoulder", "OilBarrel", "RollableOilBarrel"}) {
      Instantiate(Content::Load<Pool>(Format("Object Pools/Common/{0}", pool)))->Init(nullptr);
    }
    workshop = Instantiate(Content::Load<PayableWorkshop>("Prefabs/Buildings and Interactive/Workshop"),
                           Placement{.parent = gameLayer, .position = Vector3(5.f, 0.875f, 0.f)});
    annex = workshop->barrelCounterpart;
    RunFrames();
  }

  Ref<PayableWorkshop> workshop;
  Ref<PayableWorkshopBarrel> annex;
};

TEST_F(WorkshopTest, SellsOneCatapultAtATimeAndAnotherOnceItIsLost) {
  EXPECT_EQ(workshop->side, Side::Right);
  EXPECT_EQ(workshop->tag(), "RightWorkshop");
  ASSERT_TRUE(workshop->CanPay(nullptr));
  workshop->Pay();
  RunFrames();
  const Ref<Catapult> catapult = workshop->catapult();
  ASSERT_TRUE(catapult);
  EXPECT_EQ(realm().catapults[Side::Right], catapult);
  // The catapult appears 1.2 to the right of the workshop, which stands at 5.
  EXPECT_NEAR(catapult->x(), 6.2f, 0.01f);
  EXPECT_EQ(catapult->owningWorkshop, workshop);
  EXPECT_FALSE(workshop->CanPay(nullptr));

  catapult->GetComponent<Damageable>()->ReceiveDamage(1000, nullptr, DamageSource::Troll);
  RunFrames();
  // The reference turns false once the catapult is destroyed. The realm's place for the right side
  // empties with it, and the workshop can sell again.
  EXPECT_FALSE(catapult);
  EXPECT_FALSE(realm().catapults[Side::Right]);
  EXPECT_TRUE(workshop->CanPay(nullptr));
}

TEST_F(WorkshopTest, BarrelsAreSoldTenSecondsAfterTheCatapultAndRolledToIt) {
  workshop->EnableBarrels(true);
  RunFrames();
  EXPECT_FALSE(annex->CanPay(nullptr)) << "no catapult yet";
  workshop->Pay();
  // Nine seconds are too few and 10.5 are enough, which brackets the ten-second wait.
  RunSeconds(9.f);
  EXPECT_FALSE(annex->CanPay(nullptr));
  RunSeconds(1.5f);
  ASSERT_TRUE(annex->CanPay(nullptr));

  // It stands at its post, so a barrel that reaches it is loaded.
  const Ref<Catapult> catapult = workshop->catapult();
  // The post lies 3.5 inside the border: 11.5 less 3.5 is 8, where the catapult is put next.
  realm().border.right = 11.5f;
  catapult->setX(8.f);
  annex->Pay();
  RunFrames();
  const Ref<RollableOilBarrel> barrel = Scenes::FindComponent<RollableOilBarrel>();
  ASSERT_TRUE(barrel);
  EXPECT_EQ(barrel->targetCatapult, catapult);
  EXPECT_TRUE(barrel->JobAvailable());
  barrel->StartJob(IdleWorker());
  // The job ends on arrival, before the barrel counts as loaded, so no worker is wanted during the
  // loading second.
  ASSERT_TRUE(RunUntil([&] { return !barrel->JobAvailable(); }, 10.f)) << "it reaches the catapult";
  EXPECT_EQ(catapult->queuedOilBarrels, 0) << "it is loaded a second later";
  RunSeconds(1.1f);
  EXPECT_EQ(catapult->queuedOilBarrels, 1);
  EXPECT_FALSE(barrel->activeInHierarchy());
}

// A barrel that a worker rolls plays one rolling sound on, and it falls silent as soon as the worker lets go.
TEST_F(WorkshopTest, ARolledBarrelsSoundStopsWhenItIsNoLongerPushed) {
  workshop->EnableBarrels(true);
  workshop->Pay();
  RunSeconds(10.5f);
  // The catapult is sent far off to 16 so that the barrel is still on its way during the few
  // frames checked here.
  realm().border.right = 20.f;
  workshop->catapult()->setX(16.f);
  annex->Pay();
  RunFrames();
  const Ref<RollableOilBarrel> barrel = Scenes::FindComponent<RollableOilBarrel>();
  ASSERT_TRUE(barrel);
  // Counts the emitters now playing the barrel's clips. The sound is captured by value, so the
  // count can be taken again after the worker lets go.
  const auto rolling = [sound = barrel->barrelRollSound] {
    return std::ranges::count_if(Scenes::FindComponents<AudioEmitter>(), [&](const Ref<AudioEmitter>& playing) {
      return playing->isPlaying() && playing->clips == sound->clips;
    });
  };
  // The listener sits at the barrel, so distance cannot be what makes it silent.
  Spawn("components: {AudioListener: {}}")->setPosition(barrel->position());
  const Ref<Worker> worker = IdleWorker();
  barrel->StartJob(worker);
  RunFrames(3);
  // After three frames of pushing there is still one emitter, not a new one for each frame.
  EXPECT_EQ(rolling(), 1);
  barrel->CancelWork(worker);
  RunFrames(2);
  EXPECT_EQ(rolling(), 0) << "it rolls on in the ears of all";
}

TEST_F(WorkshopTest, ABarrelWhoseCatapultFallsWhileItIsLoadedWaitsForTheNext) {
  workshop->EnableBarrels(true);
  workshop->Pay();
  RunSeconds(10.5f);
  const Ref<Catapult> first = workshop->catapult();
  // The catapult still stands where it was made, at 6.2, which is 3.5 inside this border and so at
  // its post.
  realm().border.right = 9.7f;
  annex->Pay();
  RunFrames();
  const Ref<RollableOilBarrel> barrel = Scenes::FindComponent<RollableOilBarrel>();
  // Put 0.2 from the catapult, the barrel starts loading without a worker to roll it.
  barrel->setX(6.f);
  RunFrames(2);
  ASSERT_FALSE(barrel->JobAvailable()) << "it is being loaded";

  first->GetComponent<Damageable>()->ReceiveDamage(1000, nullptr, DamageSource::Troll);
  // Runs past the loading second, so a load that went on without its catapult would have used the
  // barrel up by now.
  RunSeconds(1.2f);
  EXPECT_TRUE(barrel->activeInHierarchy());
  EXPECT_FALSE(barrel->targetCatapult);

  workshop->Pay();
  RunFrames();
  EXPECT_EQ(barrel->targetCatapult, workshop->catapult()) << "the new catapult is its target";
  EXPECT_TRUE(barrel->JobAvailable());
}

// A barrel whose record names a side of none of ours, as an edited or damaged file gives, is the right side's: it
// rolls to that side's catapult and is saved as the right's.
TEST_F(WorkshopTest, ALoadedBarrelOfAnUnknownSideRollsToTheRightSidesCatapult) {
  workshop->Pay();
  RunFrames();
  const Ref<Catapult> catapult = workshop->catapult();
  ASSERT_TRUE(catapult);
  const Ref<RollableOilBarrel> barrel =
      Pool::Spawn(Content::Load<SceneObject>("Prefabs/Objects/RollableOilBarrel"), Vector3(3.f, 0.875f, 0.f))
          ->GetComponent<RollableOilBarrel>();
  // The cast gives a side that is none of the enumerators, as a number read from a record could
  // be.
  barrel->ApplyData(RollableOilBarrelData{Side(7), false});
  RunFrames(2);
  EXPECT_EQ(barrel->side, Side::Right);
  EXPECT_EQ(barrel->targetCatapult, catapult);
  // The side is corrected in the barrel itself, so the next save carries the corrected one.
  EXPECT_EQ(barrel->RetrieveData().As<RollableOilBarrelData>().side, Side::Right);
}

}  // namespace
