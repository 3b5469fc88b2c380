/*
 * Tests the reloading, aiming and bolts of a ballista taken from the game's prefab. Work cycles
 * bring it from reloading to ready; it then shoots by itself once a fitting enemy stands ahead,
 * and is reloading again afterwards, which is how the tests tell that a shot was made. The last
 * test leaves the ballista aside and launches a bolt from the pool directly.
 */
#include "buildings/siege/ballista.h"

#include "buildings/bare_realm.h"
#include "buildings/siege/bolt.h"
#include "common/scene/pool.h"
#include "units/damageable.h"

namespace {

/// A ballista of the game's template at 0, facing right, with bolts to load.
class BallistaTest : public BareRealm {
 protected:
  void SetUp() override {
    BareRealm::SetUp();
    Instantiate(Content::Load<Pool>("Object Pools/Common/Bolt"))->Init(nullptr);
    ballista = Instantiate(Content::Load<Ballista>("Prefabs/Buildings and Interactive/Ballista"),
                           Placement{.position = Vector3(0.f, 0.875f, 0.f)});
    RunFrames();
  }

  // The box is one unit high and starts at the enemy's foot at 0.875, so its middle lies at 1.375,
  // the height at which the last test launches its bolt.
  static Ref<Damageable> Enemy(float x, int hitPoints) {
    const Ref<SceneObject> enemy = Spawn(Format(R"(
layer: Enemies
components:
  Rigidbody: {{isKinematic: true}}
  BoxCollider: {{isTrigger: true, size: [0.5, 1], offset: [0, 0.5]}}
  Damageable: {{damagedBy: [Bolt], useHitPoints: true, initialHitPoints: {0}}}
)",
                                                hitPoints));
    enemy->setPosition({x, 0.875f, 0.f});
    return enemy->GetComponent<Damageable>();
  }

  void Reload(int cycles) {
    for (int cycle = 0; cycle < cycles; ++cycle) EXPECT_TRUE(ballista->OnJobFinish(nullptr));
  }

  Ref<Ballista> ballista;
};

TEST_F(BallistaTest, TwentyCyclesReloadItAndTheBoltGoesInHalfWay) {
  ASSERT_EQ(ballista->reloadWork, 20);
  Reload(9);
  // After nine of the twenty cycles the groove is still empty; the tenth puts the bolt in, but the
  // ballista is not ready before the twentieth.
  EXPECT_FALSE(ballista->GetComponentInChildren<Bolt>());
  Reload(1);
  EXPECT_TRUE(ballista->GetComponentInChildren<Bolt>());
  Reload(9);
  EXPECT_EQ(ballista->state(), Ballista::State::Reloading);
  Reload(1);
  EXPECT_EQ(ballista->state(), Ballista::State::Ready);
  EXPECT_TRUE(realm().CheckWork(ballista));
}

TEST_F(BallistaTest, ShootsOnlyAtWhatStandsAheadWithinItsRange) {
  Reload(20);
  Enemy(0.8f, 10);
  Enemy(-4.f, 10);
  Enemy(12.f, 10);
  RunSeconds(3.f);
  EXPECT_EQ(ballista->state(), Ballista::State::Ready) << "too near, behind, and too far";

  Enemy(6.f, 10);
  ASSERT_TRUE(RunUntil([&] { return ballista->state() == Ballista::State::Reloading; }, 3.f));
  EXPECT_FALSE(ballista->GetComponentInChildren<Bolt>()) << "the bolt has flown";
}

// Turned to face left, it shoots to the left: the bolt flies the way that it lies in the groove.
TEST_F(BallistaTest, FacingLeftItShootsAtWhatStandsToItsLeft) {
  ballista->setLocalScaleX(-1.f);
  Reload(20);
  // An enemy on this side was behind the ballista in the test before; the mirrored scale makes it
  // the one ahead.
  const Ref<Damageable> enemy = Enemy(-6.f, 10);
  ASSERT_TRUE(RunUntil([&] { return ballista->state() == Ballista::State::Reloading; }, 3.f)) << "it shoots";
  EXPECT_TRUE(RunUntil([&] { return enemy->hitPoints() < 10; }, 2.f)) << "and hits";
}

TEST_F(BallistaTest, ABoltHurtsTheFirstEightItPassesThrough) {
  std::vector<Ref<Damageable>> file;
  // Nine enemies 0.7 apart, from 2 to 7.6. The bolt starts at 1, in front of them, and passes them
  // in the order of the list, so the one left unhurt must be the last.
  for (int index = 0; index < 9; ++index) file.push_back(Enemy(2.f + 0.7f * static_cast<float>(index), 10));
  RunFrames();
  const Ref<Bolt> bolt = Pool::Spawn(Content::Load<Bolt>("Prefabs/Objects/Bolt"), {1.f, 1.375f, 0.f});
  bolt->shootForce = 20.f;
  bolt->Launch();
  RunSeconds(1.f);
  const auto hurt = std::ranges::count_if(file, [](const Ref<Damageable>& enemy) { return enemy->hitPoints() < 10; });
  EXPECT_EQ(hurt, 8);
  EXPECT_EQ(file.back()->hitPoints(), 10);
}

}  // namespace
