/*
 * Checks how traps hurt enemies and how barriers run out of time. The trap tests place enemies and
 * a trap on the same spot, call DealDamage by hand for each beat and compare hit points, so no
 * waiting is needed. Enemies start with 10 points and the trap deals 2. The barrier test lets game
 * time run instead and listens for the barrier's end.
 */
#include "buildings/walls/barrier.h"
#include "buildings/walls/trap.h"
#include "support/realm_fixture.h"
#include "units/damageable.h"

namespace {

// hurtBy is pasted into the template as a list, so a caller can make an enemy the trap cannot
// hurt, such as one with "[Arrow]".
Ref<Damageable> SpawnEnemy(float x, std::string_view hurtBy = "[Trap]") {
  return Spawn(Format(R"(
position: [{0}, 0.875, 0]
layer: Enemies
components:
  Rigidbody: {{gravityScale: 0}}
  BoxCollider: {{isTrigger: true, size: [0.4, 0.8], offset: [0, 0.4]}}
  Damageable: {{damagedBy: {1}, useHitPoints: true, initialHitPoints: 10}}
)",
                      x, hurtBy))
      ->GetComponent<Damageable>();
}

Ref<Trap> SpawnTrap(float x) {
  return Spawn(Format(R"(
extends: "Prefabs/Buildings and Interactive/Trap"
position: [{0}, 0.875, 0]
components: {{Trap: {{damageAmount: 2}}}}
)",
                      x))
      ->GetComponent<Trap>();
}

using SteedTrap = RealmTest;

TEST_F(SteedTrap, HurtsEveryEnemyItCatchesOnEachBeat) {
  const Ref<Damageable> first = SpawnEnemy(0.f);
  const Ref<Damageable> second = SpawnEnemy(0.1f);
  const Ref<Damageable> immune = SpawnEnemy(0.05f, "[Arrow]");
  const Ref<Trap> trap = SpawnTrap(0.f);

  trap->DealDamage();
  EXPECT_EQ(first->hitPoints(), 8);
  EXPECT_EQ(second->hitPoints(), 8);
  EXPECT_EQ(immune->hitPoints(), 10) << "what the trap cannot hurt does not spring it";
  trap->DealDamage();
  EXPECT_EQ(first->hitPoints(), 6);
}

TEST_F(SteedTrap, LaidUnderACrowdCatchesEveryOne) {
  std::vector<Ref<Damageable>> crowd;
  // All forty stand within 0.039 of each other, under one trap. A limit on how many it can catch
  // would show as a count below 40.
  for (int i = 0; i < 40; ++i) crowd.push_back(SpawnEnemy(0.001f * static_cast<float>(i)));
  const Ref<Trap> trap = SpawnTrap(0.f);
  trap->DealDamage();
  EXPECT_EQ(std::ranges::count_if(crowd, [](const Ref<Damageable>& one) { return one->hitPoints() == 8; }), 40);
}

TEST_F(SteedTrap, FromThePoolForgetsTheEnemiesOfItsLastLife) {
  const Ref<Damageable> enemy = SpawnEnemy(0.f);
  const Ref<Trap> trap = SpawnTrap(0.f);
  // Switching off and on stands for a trip through the pool. The trap moves while it is off, so
  // the enemy at 0 is not under it in its new life.
  trap->object()->SetActive(false);
  trap->setX(20.f);
  trap->object()->SetActive(true);
  trap->DealDamage();
  EXPECT_EQ(enemy->hitPoints(), 10);
}

TEST_F(SteedTrap, WhoseBlowKillsLetsTheRestTakeTheirsToo) {
  // One hit point against a blow of 2: this enemy dies while the trap is still dealing out the
  // same beat.
  const Ref<Damageable> frail = Spawn(R"(
layer: Enemies
position: [0, 0.875, 0]
components:
  Rigidbody: {gravityScale: 0}
  BoxCollider: {isTrigger: true, size: [0.4, 0.8], offset: [0, 0.4]}
  Damageable: {damagedBy: [Trap], useHitPoints: true, initialHitPoints: 1, destroyOnDeath: true}
)")
                                    ->GetComponent<Damageable>();
  const Ref<Damageable> sturdy = SpawnEnemy(0.1f);
  const Ref<Trap> trap = SpawnTrap(0.f);
  trap->DealDamage();
  // Read before another frame runs, while the dead enemy can still be reached.
  EXPECT_TRUE(frail->isDead);
  EXPECT_EQ(sturdy->hitPoints(), 8);
}

using SteedBarrier = RealmTest;

TEST_F(SteedBarrier, WithersAfterItsTimeUnlessItHasNone) {
  const auto spawnBarrier = [](float timeToLive) {
    return Spawn(Format(R"(
extends: "Prefabs/Buildings and Interactive/Barrier"
components: {{Barrier: {{timeToLive: {0}}}}}
)",
                        timeToLive))
        ->GetComponent<Barrier>();
  };
  // A time of 0 means no limit, not an immediate end.
  const Ref<Barrier> lasting = spawnBarrier(0.f);
  const Ref<Barrier> brief = spawnBarrier(1.f);
  int gone = 0;
  // Counts the calls, so a notice sent twice would fail as surely as one not sent.
  brief->OnDestroyed.Subscribe(managers, [&](Ref<Barrier>) { ++gone; });
  RunSeconds(3.f);
  EXPECT_FALSE(brief);
  EXPECT_EQ(gone, 1);
  EXPECT_TRUE(lasting && lasting->activeInHierarchy());
}

}  // namespace
