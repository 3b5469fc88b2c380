/*
 * Tests a catapult from being pushed to its post to being wound, fired, saved and wrecked. Workers
 * move it until it reaches the post inside the border, cranking raises the arm until it is ready,
 * and a shot or a moved post sends it back to an earlier state. The first fixture writes out a
 * small catapult that throws nothing, which keeps the tests of movement, winding and loading free
 * of projectiles. The second uses the game's prefab with its pools, for what lies in the spoon,
 * the kick of the arm and the wreck.
 */
#include "buildings/siege/catapult.h"

#include "buildings/bare_realm.h"
#include "buildings/siege/catapult_wreck.h"
#include "buildings/siege/oil_barrel.h"
#include "common/scene/pool.h"
#include "engine/physics/rigidbody.h"
#include "units/damageable.h"
#include "units/projectiles/boulder.h"

namespace {

/// A catapult on the right, whose post is at 16.5.
class CatapultTest : public BareRealm {
 protected:
  Ref<Catapult> Build(float x, bool start = true) {
    // It has no pool here, so the catapult throws nothing.
    Content::Define("Tests/Boulder", "components: {}");
    // Spawned inactive so that the position is set before the catapult starts.
    const Ref<SceneObject> built = Spawn(R"(
active: false
components:
  Rigidbody: {gravityScale: 0}
  Damageable: {initialHitPoints: 10}
  Animator: {controller: Animators/Buildings/Catapult}
  Catapult:
    crankRate: 0.25
    frontWheel: ./Flip/Front:Rigidbody
    rearWheel: ./Flip/Rear:Rigidbody
    flippable: ./Flip
    arm: ./Flip/Arm
    spoon: ./Flip/Arm/Spoon
    boulderPrefab: Tests/Boulder
children:
  - name: Flip
    children:
      - {name: Front, position: [0.7, 0.25, 0], components: {Rigidbody: {gravityScale: 0}, CircleCollider: {radius: 0.25}}}
      - {name: Rear, position: [-0.7, 0.25, 0], components: {Rigidbody: {gravityScale: 0}, CircleCollider: {radius: 0.25}}}
      - {name: Arm, position: [0, 0.5, 0], children: [{name: Spoon, position: [-1, 0.5, 0]}]}
)");
    built->setPosition({x, 1.f, 0.f});
    // With start false the catapult is handed back still inactive, so that a test can apply saved
    // data before its first frame, as the loading tests do.
    if (start) {
      built->SetActive(true);
      RunFrames();
    }
    return built->GetComponent<Catapult>();
  }

  // Gives each job to a different idle worker, since the speed depends on how many are pushing.
  static void Man(Ref<Catapult> catapult, int workers) {
    for (int index = 0; index < workers; ++index) catapult->StartJob(IdleWorker());
  }

  static float SpeedOverOneSecond(Ref<Catapult> catapult) {
    const float from = catapult->x();
    RunSeconds(1.f);
    return catapult->x() - from;
  }

  // Both kinds of enemy are alike but for what can damage them, so a difference in the catapult's
  // behaviour comes from that alone.
  static Ref<SceneObject> Enemy(float x, bool hurtByBoulders) {
    const Ref<SceneObject> enemy = Spawn(Format(R"(
layer: Enemies
components:
  BoxCollider: {{isTrigger: true, size: [0.5, 1]}}
  Damageable: {{initialHitPoints: 5, damagedBy: [{0}]}}
)",
                                                hurtByBoulders ? "BoulderFriendly" : "Arrow"));
    enemy->setPosition({x, 1.5f, 0.f});
    return enemy;
  }
};

TEST_F(CatapultTest, WorkersPushItToItsPostInsideTheBorder) {
  struct Case {
    int workers;
    float speed;
  };
  for (const Case& test : {Case{0, 0.f}, Case{4, 0.6f}}) {
    const Ref<Catapult> catapult = Build(10.f);
    EXPECT_EQ(catapult->state(), Catapult::State::Moving);
    EXPECT_EQ(catapult->side, Side::Right);
    Man(catapult, test.workers);
    EXPECT_NEAR(SpeedOverOneSecond(catapult), test.speed, 0.02f) << test.workers << " workers";
    // Cleared away with a frame to take effect, so that the next catapult is alone on its side.
    Destroy(catapult->object());
    RunFrames();
  }

  const Ref<Catapult> catapult = Build(10.f);
  Man(catapult, 4);
  // From 10 to 16.5 is 6.5 units, which at the 0.6 a second measured above takes about 11 seconds,
  // well within the 20 allowed.
  ASSERT_TRUE(RunUntil([&] { return catapult->state() == Catapult::State::Reloading; }, 20.f));
  EXPECT_NEAR(catapult->x(), 16.5f, 0.1f);
}

TEST_F(CatapultTest, IsCrankedToItsFullSwingAndFiresOnlyAtWhatBouldersHurt) {
  const Ref<Catapult> catapult = Build(16.5f);
  RunFrames();
  ASSERT_EQ(catapult->state(), Catapult::State::Reloading);
  // Each crank adds 0.25 of the full swing, so three leave the arm at three quarters and the
  // fourth completes it.
  for (int crank = 0; crank < 3; ++crank) EXPECT_TRUE(catapult->OnJobFinish(nullptr));
  RunFrames();
  EXPECT_EQ(catapult->state(), Catapult::State::Reloading);
  catapult->OnJobFinish(nullptr);
  RunFrames();
  EXPECT_FLOAT_EQ(catapult->arm->localRotation(), Catapult::ArmMaxAngle);
  EXPECT_EQ(catapult->state(), Catapult::State::Ready);
  EXPECT_FALSE(catapult->OnJobFinish(nullptr)) << "nobody stays to wind a loaded catapult";

  // Stands 9.5 ahead of the catapult, nearer than the 11.5 of the enemy that is fired at below, so
  // it is not spared for being too far off.
  const Ref<SceneObject> immune = Enemy(26.f, false);
  RunSeconds(2.f);
  EXPECT_EQ(catapult->state(), Catapult::State::Ready);
  // Removed so that the shot that follows can only be meant for the other enemy.
  Destroy(immune);

  Enemy(28.f, true);
  ASSERT_TRUE(RunUntil([&] { return catapult->state() != Catapult::State::Ready; }, 2.f));
  EXPECT_EQ(catapult->state(), Catapult::State::Firing);
  ASSERT_TRUE(RunUntil([&] { return catapult->state() == Catapult::State::Reloading; }, 2.f));
  EXPECT_NEAR(catapult->arm->localRotation(), 0.f, 0.01f) << "the swing leaves the arm lowered";
}

TEST_F(CatapultTest, GoesBackToMovingWhenItsPostMoves) {
  const Ref<Catapult> catapult = Build(16.5f);
  RunFrames();
  for (int crank = 0; crank < 4; ++crank) catapult->OnJobFinish(nullptr);
  RunFrames();
  ASSERT_EQ(catapult->state(), Catapult::State::Ready);

  // Pushing the border out moves the post away from 16.5. The loaded catapult has to travel again,
  // and it gives up its winding: the arm goes back to 0.
  realm().border.right = 25.f;
  RunFrames();
  EXPECT_EQ(catapult->state(), Catapult::State::Moving);
  EXPECT_FLOAT_EQ(catapult->arm->localRotation(), 0.f);
}

TEST_F(CatapultTest, ABuffWindsFasterUntilTheFirstOneEnds) {
  const Ref<Catapult> catapult = Build(16.5f);
  RunFrames();
  // The first buff would end at 2 seconds, the second, given at 1 second, at 6. The second
  // replaces the rate but not the end, so at 2.1 seconds both are gone.
  catapult->ActivateBuff(2.f, 0.25f);
  RunSeconds(1.f);
  catapult->ActivateBuff(5.f, 0.5f);
  EXPECT_FLOAT_EQ(catapult->crankRateIncrease, 0.5f);
  // One crank now adds 0.25 of its own and 0.5 from the buff, which makes three quarters of the
  // swing.
  catapult->OnJobFinish(nullptr);
  EXPECT_FLOAT_EQ(catapult->arm->localRotation(), Catapult::ArmMaxAngle * 0.75f);
  RunSeconds(1.1f);
  EXPECT_FLOAT_EQ(catapult->crankRateIncrease, 0.f);
  EXPECT_FALSE(catapult->isBuffed);
}

TEST_F(CatapultTest, ALoadedOneKeepsItsSideItsStateAndItsOil) {
  struct Case {
    float x;
    Catapult::State saved;
    Catapult::State loaded;
  };
  // A catapult saved as disabled away from its post comes back moving, while one saved at its post
  // goes on reloading.
  for (const Case& test : {Case{10.f, Catapult::State::Disabled, Catapult::State::Moving},
                           Case{16.5f, Catapult::State::Reloading, Catapult::State::Reloading}}) {
    const Ref<Catapult> catapult = Build(test.x, false);
    // Applied while the catapult is inactive, so that its start finds the saved values.
    catapult->ApplyData(CatapultData{Side::Right, test.saved, 2});
    catapult->object()->SetActive(true);
    RunFrames();
    EXPECT_EQ(catapult->state(), test.loaded);
    EXPECT_EQ(catapult->queuedOilBarrels, 2);
    EXPECT_EQ(catapult->RetrieveData().As<CatapultData>().oilBarrels, 2);
    Destroy(catapult->object());
    RunFrames();
  }
}

// A record of fewer oil barrels than none, as an edited or damaged file gives, is not taken: the catapult loads with
// none, and the next barrel delivered is its first.
TEST_F(CatapultTest, ALoadedOneOfFewerBarrelsThanNoneHasNone) {
  for (const int oil : {-1, INT_MIN}) {
    SCOPED_TRACE(oil);
    const Ref<Catapult> catapult = Build(16.5f, false);
    const LogCapture log;
    catapult->ApplyData(CatapultData{Side::Right, Catapult::State::Reloading, oil});
    catapult->object()->SetActive(true);
    RunFrames();
    EXPECT_TRUE(log.Contains("oil barrels"));
    EXPECT_EQ(catapult->queuedOilBarrels, 0);
    EXPECT_EQ(catapult->RetrieveData().As<CatapultData>().oilBarrels, 0);
    // Had -1 been kept, this delivery would bring the count to 0 instead of 1.
    catapult->QueueOilBarrel();
    EXPECT_EQ(catapult->queuedOilBarrels, 1);
    Destroy(catapult->object());
    RunFrames();
  }
}

// A record whose side or state names none of ours, as an edited or damaged file gives, loads a catapult of the right
// side that is pushed out to the right side's post, not one that stops at the wall itself or stands in no state.
TEST_F(CatapultTest, ALoadedOneOfAnUnknownSideOrStateIsPushedToTheRightSidesPost) {
  struct Case {
    int side;
    int state;
  };
  // Each record is wrong in one field only: two with an unknown side and a known state, one with a
  // known side and an unknown state.
  for (const Case& test :
       {Case{0, int(Catapult::State::Moving)}, Case{7, int(Catapult::State::Moving)}, Case{int(Side::Right), 42}}) {
    const Ref<Catapult> catapult = Build(10.f, false);
    catapult->ApplyData(CatapultData{Side(test.side), Catapult::State(test.state), 0});
    catapult->object()->SetActive(true);
    RunFrames();
    EXPECT_EQ(catapult->side, Side::Right) << "saved side " << test.side;
    EXPECT_EQ(catapult->state(), Catapult::State::Moving) << "saved state " << test.state;
    // Looking at the side and state is not enough; the catapult must also reach its post and begin
    // to reload there. The record saved afterwards names the right side, so the bad value is not
    // passed on.
    Man(catapult, 4);
    EXPECT_TRUE(RunUntil([&] { return catapult->state() == Catapult::State::Reloading; }, 20.f))
        << "saved side " << test.side << ", state " << test.state;
    EXPECT_NEAR(catapult->x(), 16.5f, 0.1f) << "saved side " << test.side;
    EXPECT_EQ(catapult->RetrieveData().As<CatapultData>().side, Side::Right);
    Destroy(catapult->object());
    RunFrames();
  }
}

// A catch-up that names a state the catapult does not have is dropped whole: neither its oil nor its arm is taken.
TEST_F(CatapultTest, TakesNothingOfACatchUpWithAStateItHasNot) {
  const Ref<Catapult> catapult = Build(10.f);
  // A record of the catapult's own, so that the state byte is the only thing wrong with it.
  Bytes record = catapult->GatherCatchupData().data;
  ASSERT_EQ(record.size(), 6u);  // state, oil, arm
  // This byte belongs to the oil count. Made nonzero, it lets a queue that stays at 0 show that
  // the oil was not taken.
  record[1] = 3;

  for (const uint8_t state : {uint8_t{5}, uint8_t{255}}) {
    SCOPED_TRACE(int{state});
    record[0] = state;
    const LogCapture log(LogCapture::ExpectFaults);
    catapult->ApplyCatchupData(record);
    EXPECT_TRUE(log.Contains("no catapult state"));
    EXPECT_EQ(catapult->state(), Catapult::State::Moving);
    EXPECT_EQ(catapult->queuedOilBarrels, 0);
  }
}

}  // namespace

namespace {

/// The game's catapult at its post, with the pools of what it throws.
class CatapultTemplate : public BareRealm {
 protected:
  void SetUp() override {
    BareRealm::SetUp();
    // The pools come before the catapult, so that there is something to load when it is first
    // wound.
    for (const char* pool : {"CatapultBoulder", "OilBarrel", "FireArea"}) {
      Instantiate(Content::Load<Pool>(Format("Object Pools/Common/{0}", pool)))->Init(nullptr);
    }
    catapult = Instantiate(Content::Load<Catapult>("Prefabs/Buildings and Interactive/Catapult"),
                           Placement{.parent = gameLayer, .position = Vector3(16.5f, 1.f, 0.f)});
    // There is no ground in this scene, so with gravity the catapult would fall away from its
    // post.
    catapult->GetComponent<Rigidbody>()->gravityScale = 0.f;
    RunFrames(2);
  }

  // The state changes in a frame after the crank and not in the crank itself, so each one is
  // followed by a frame before the loop looks again.
  void CrankUp() {
    while (catapult->state() == Catapult::State::Reloading) {
      catapult->OnJobFinish(nullptr);
      RunFrames();
    }
  }

  // Whatever hangs below the spoon, or an empty reference once it has been thrown.
  Ref<Launchable> InSpoon() const { return catapult->spoon->GetComponentInChildren<Launchable>(); }

  Ref<Catapult> catapult;
};

TEST_F(CatapultTemplate, ThrowsABoulderAheadAndAnOilBarrelOnceOneIsDelivered) {
  ASSERT_EQ(catapult->state(), Catapult::State::Reloading);
  CrankUp();
  ASSERT_EQ(catapult->state(), Catapult::State::Ready);
  const Ref<Launchable> boulder = InSpoon();
  ASSERT_TRUE(boulder.As<Boulder>());

  // The catapult is already loaded, so the barrel goes straight into the spoon and the queue stays
  // at 0. The saved count adds the one in the spoon to the queue, 0 + 1, so that loading does not
  // lose it.
  catapult->QueueOilBarrel();
  EXPECT_FALSE(boulder->activeInHierarchy()) << "the boulder makes room for the oil";
  ASSERT_TRUE(InSpoon().As<OilBarrel>());
  EXPECT_EQ(catapult->queuedOilBarrels, 0);
  EXPECT_EQ(catapult->RetrieveData().As<CatapultData>().oilBarrels, 1) << "the one in the spoon is saved too";

  const Ref<Launchable> barrel = InSpoon();
  // Fires without an enemy in sight, so the throw can be watched alone.
  catapult->DebugFire();
  ASSERT_TRUE(RunUntil([&] { return !InSpoon(); }, 2.f));
  // Once thrown it hangs under the game layer and no longer moves with the arm.
  EXPECT_EQ(barrel->parent(), gameLayer);
  RunFrames(5);
  EXPECT_GT(barrel->rigidbody()->velocity().x, 0.f) << "thrown ahead of it";
  ASSERT_TRUE(RunUntil([&] { return catapult->state() == Catapult::State::Reloading; }, 2.f));
}

}  // namespace

namespace {

// The kick of its arm as it throws rocks the catapult on its wheel, and it comes down level again.
TEST_F(CatapultTemplate, TheKickOfItsArmRocksItAndItSettlesLevel) {
  // The box is 2 high around -0.125, so its top lies at 0.875, which is where the catapult is set
  // down once its gravity is turned back on.
  Spawn("{layer: Ground, components: {BoxCollider: {size: [100, 2], offset: [0, -0.125]}}}");
  catapult->GetComponent<Rigidbody>()->gravityScale = 1.f;
  catapult->setY(0.875f);
  RunSeconds(1.f);
  ASSERT_NEAR(catapult->rotation(), 0.f, 0.5f);
  // Calls what the animation would call at the end of the swing, so no winding or shot is needed.
  catapult->ArmImpactFromAnimation();
  float most = 0.f;
  // Keeps the greatest tilt over 30 frames, since the catapult rocks back and a single look at the
  // end could miss it.
  for (int frame = 0; frame < 30; ++frame, RunFrames()) most = std::max(most, std::abs(catapult->rotation()));
  EXPECT_GT(most, 2.f) << "the kick does not move it";
  RunSeconds(3.f);
  EXPECT_NEAR(catapult->rotation(), 0.f, 0.5f);
  EXPECT_NEAR(catapult->x(), 16.5f, 0.3f);
}

TEST_F(CatapultTemplate, OneWithoutAWorkshopFallsToAWreckAllTheSame) {
  ASSERT_FALSE(catapult->owningWorkshop);
  // Far more damage than it should take to bring the catapult down in one blow.
  catapult->GetComponent<Damageable>()->ReceiveDamage(1000, nullptr, DamageSource::Troll);
  RunFrames();
  // The reference turns empty when its object is destroyed, and the realm's place for the right
  // side must be empty too.
  EXPECT_FALSE(catapult);
  EXPECT_FALSE(realm().catapults[Side::Right]);
  const Ref<CatapultWreck> wreck = Scenes::FindComponent<CatapultWreck>();
  ASSERT_TRUE(wreck);
  RunSeconds(12.5f);
  EXPECT_FALSE(wreck) << "it falls apart and is gone";
}

}  // namespace
