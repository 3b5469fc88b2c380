#include "enemies/units/crusher.h"
#include "common/scene/pool.h"
#include "common/units/mover.h"
#include "enemies/portals/portal.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "units/damageable.h"
#include "units/little_world.h"

namespace {

/// A wall of 40 at x 0, and a crusher at 10 that comes on at it behind a troll.
class CrusherAtTheWall : public testing::Test {
 protected:
  void SetUp() override {
    world.Spawn<Portal>("Prefabs/Enemies/Portal", 25.f);
    world.SpawnMonarch(-6.f);
    wall = LittleWorld::SpawnWall(40, "Crusher");
    block = wall->GetComponentInChildren<Collider>();
    world.Spawn("Prefabs/Enemies/Troll", 22.f);  // a crusher only comes on while there are trolls out to follow
    crusher = world.Spawn<Crusher>("Prefabs/Enemies/Crusher", 10.f);
  }

  [[nodiscard]] bool UntilItCharges() {
    return RunUntil([&] { return crusher->state() == Crusher::State::Charge; }, 30.f);
  }
  /// Where it stood when it was next stunned, and the wall's hit points then.
  std::pair<float, int> NextStun() {
    EXPECT_TRUE(RunUntil([&] { return crusher->IsStunned; }, 30.f)) << "never stunned; it is at " << crusher->x();
    return {crusher->x(), wall->hitPoints()};
  }

  LittleWorld world;
  Ref<Damageable> wall;
  Ref<Collider> block;
  Ref<Crusher> crusher;
};

// A wall that holds stops the charge even when the crusher meets something softer in the same step, in either order.
TEST_F(CrusherAtTheWall, AWallThatHoldsAndACitizenMetInOneStepStunIt) {
  const Ref<SceneObject> citizen = world.Spawn("Prefabs/Characters/Peasant", -3.f);
  ASSERT_TRUE(UntilItCharges());
  ASSERT_GT(crusher->x(), 4.f);
  crusher->OnTriggerEnter(block);
  crusher->OnTriggerEnter(citizen->GetComponentInChildren<Collider>());
  const auto [at, hitPoints] = NextStun();
  EXPECT_GT(at, 3.f) << "stunned where the two were met, not later at the wall";
  EXPECT_EQ(hitPoints, 40 - 6);
}

// A hit that the crusher has not yet answered when it is pushed, or sent back to its pool, is forgotten: its next stun
// comes from the wall itself, not from the old hit at the start of its next charge.
class UnansweredHit : public CrusherAtTheWall, public testing::WithParamInterface<bool> {};

TEST_P(UnansweredHit, IsForgottenWhenTheCrusherIsPushedOrPooled) {
  ASSERT_TRUE(UntilItCharges());
  ASSERT_GT(crusher->x(), 4.f);
  crusher->OnTriggerEnter(block);
  const int before = wall->hitPoints();
  if (GetParam()) {
    Pool::Despawn(crusher->object());
    crusher = world.Spawn<Crusher>("Prefabs/Enemies/Crusher", 10.f);
  } else {
    crusher->OnPush({0.f, 0.f});
    ASSERT_TRUE(RunUntil([&] { return !crusher->IsStunned; }, 5.f)) << "the push stuns it";
  }
  const auto [at, hitPoints] = NextStun();
  EXPECT_LT(hitPoints, before) << "stunned at " << at << " by no blow on the wall";
}

INSTANTIATE_TEST_SUITE_P(Crusher, UnansweredHit, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Pooled" : "Pushed"; });

// A crusher that has walked right up to the wall before it winds up never enters the wall's collider in its charge,
// and hits it all the same.
TEST_F(CrusherAtTheWall, StandingAtTheWallItsChargeStillHitsIt) {
  crusher->setX(0.4f);
  const auto [at, hitPoints] = NextStun();
  EXPECT_EQ(hitPoints, 40 - 6);
}

// A player who drove the crusher and let go of the key left it wanting to stop; its own charges still run on.
TEST_F(CrusherAtTheWall, LeftByAPlayerWhoLetGoOfTheKeyItStillChargesHome) {
  crusher->UpdatePayState(false, false, false);  // a driving player's last frame, with the key up
  const auto [at, hitPoints] = NextStun();
  EXPECT_EQ(hitPoints, 40 - 6);
}

// A crusher sent back to its pool while it backs off from the wall comes out of the pool facing where it walks, not
// still turned to the wall.
TEST_F(CrusherAtTheWall, PooledWhileBackingOffItComesBackFacingAhead) {
  const Ref<Mover> mover = crusher->GetComponent<Mover>();
  (void)NextStun();
  ASSERT_TRUE(RunUntil([&] { return mover->facingMode != Mover::FacingMode::Ahead; }, 10.f)) << "it never backed off";
  const Ref<SceneObject> pooled = crusher->object();
  Pool::Despawn(pooled);
  crusher = world.Spawn<Crusher>("Prefabs/Enemies/Crusher", 10.f);
  ASSERT_EQ(crusher->object(), pooled) << "the pool made a new one";
  EXPECT_EQ(mover->facingMode, Mover::FacingMode::Ahead);
}

// What it does shows on it: pushed while it walks it stands dazed, and a wall that breaks under its charge sees it get
// up rather than reel on while it backs off.
TEST_F(CrusherAtTheWall, ItLooksStunnedWhenPushedAndGetsUpFromAWallThatBreaks) {
  const Ref<Animator> animator = crusher->GetComponent<Animator>();
  const auto showing = [&](std::string_view state) { return animator->GetCurrentStateInfo().IsName(state); };
  RunSeconds(0.5f);
  crusher->OnPush({0.f, 0.f});
  EXPECT_TRUE(RunUntil([&] { return showing("Dazed"); }, 0.2f)) << "pushed, it does not look stunned";
  ASSERT_TRUE(RunUntil([&] { return !crusher->IsStunned; }, 5.f));

  wall->ReceiveDamage(wall->hitPoints() - 2, crusher->object(), DamageSource::Crusher);
  ASSERT_TRUE(RunUntil([&] { return showing("Reeling"); }, 30.f)) << "it never bumped the wall";
  EXPECT_TRUE(RunUntil([&] { return showing("Rising"); }, 2.f)) << "it reels on after the wall broke";
}

TEST(Crusher, AWallThatHoldsStunsItForOneToTwoSeconds) {
  LittleWorld world;
  world.Spawn<Portal>("Prefabs/Enemies/Portal", 25.f);
  world.SpawnMonarch(-6.f);
  const Ref<Damageable> wall = LittleWorld::SpawnWall(40, "Crusher");
  // A crusher only comes on while there are trolls out to follow.
  world.Spawn("Prefabs/Enemies/Troll", 22.f);
  const Ref<Crusher> crusher = world.Spawn<Crusher>("Prefabs/Enemies/Crusher", 10.f);

  ASSERT_TRUE(RunUntil([&] { return crusher->IsStunned; }, 30.f)) << "it charges the wall; it is at " << crusher->x();
  EXPECT_EQ(wall->hitPoints(), 40 - 6) << "which holds";
  const float stunned = Time::time();
  ASSERT_TRUE(RunUntil([&] { return !crusher->IsStunned; }, 5.f));
  EXPECT_GE(Time::time() - stunned, 1.f);
  EXPECT_LE(Time::time() - stunned, 2.05f);
}

// A fallen crusher is no longer one of the night's attackers, whose danger holds a red moon's clock.
TEST(Crusher, ThatFallsAttacksNoMore) {
  LittleWorld world;
  world.Spawn<Portal>("Prefabs/Enemies/Portal", 25.f);
  world.SpawnMonarch(-6.f);
  world.Spawn("Prefabs/Enemies/Troll", 22.f);
  const Ref<Crusher> crusher = world.Spawn<Crusher>("Prefabs/Enemies/Crusher", 10.f);
  crusher->isAttacking = true;
  const Ref<Damageable> body = crusher->GetComponent<Damageable>();
  body->ReceiveDamage(body->hitPoints(), crusher->object(), DamageSource::Knight);
  ASSERT_TRUE(RunUntil([&] { return body->isDead; }, 1.f));
  EXPECT_FALSE(crusher->isAttacking);
  // Its fall played, it goes back to its pool as a troll does: left lying, it stayed among the enemies for ever.
  RunSeconds(2.f);
  EXPECT_FALSE(crusher->activeInHierarchy()) << "it is back in its pool";
  EXPECT_FALSE(Managers::Inst()->enemies->AllEnemies().contains(crusher)) << "and no longer among the enemies";
}

}  // namespace
