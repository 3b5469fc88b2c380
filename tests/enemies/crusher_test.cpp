#include "enemies/units/crusher.h"
#include "enemies/portals/portal.h"
#include "units/damageable.h"
#include "units/little_world.h"

namespace {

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
}

}  // namespace
