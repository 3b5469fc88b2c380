/*
 * Checks when a bush lets a boar out, when it may do so again, and which way a boar runs if the
 * monarch has no crown. Each test first builds a realm whose world and dominion are switched off,
 * with a monarch who does not move. The bush tests then report that monarch to a bush by hand and
 * let time run, looking just before and just after a limit is due. The bush's link to its boar,
 * spawnedBoar, is what they watch to tell whether one is out.
 */
#include "wildlife/boar_spawn_group.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "routine/events/skein_behaviour_time.h"
#include "support/testing.h"
#include "units/damageable.h"
#include "wildlife/boar.h"
#include "world/world.h"

namespace {

/// The managers that the bush and its boar ask for, which stand still, and a monarch on foot.
Ref<Player> SpawnRealmWithMonarch() {
  SkeinBehaviourTime::CreateDefault();
  Spawn(R"(
components: {Managers: {}}
children:
  - {name: Stats, components: {Stats: {}}}
  - {name: CaveHelper, components: {CaveHelper: {}}}
  - {name: World, components: {World: {}}}
  - {name: Dominion, components: {Dominion: {}}}
  - {name: TargetCacher, components: {TargetCacher: {}}}
  - {name: GameLayer, tag: GameLayer}
)");
  const Managers& managers = *Managers::Inst();
  managers.world->setEnabled(false);
  managers.dominion->setEnabled(false);
  const Ref<Player> monarch =
      Instantiate(Content::Load<Player>("Prefabs/Monarch/Monarch"), {1.f, 1.f, 0.f})->GetComponent<Player>();
  // The dominion is switched off, so the monarch is entered by hand as the realm's first player.
  managers.dominion->playerOne = monarch;
  monarch->playerId = 0;
  // There is no ground to stand on: the monarch stays where it is put.
  monarch->GetComponent<Rigidbody>()->setSimulated(false);
  RunFrames(1);
  return monarch;
}

Ref<BoarSpawnGroup> SpawnBush(Ref<Player> nearBy) {
  const Ref<BoarSpawnGroup> bush = Instantiate(Content::Load<BoarSpawnGroup>("Prefabs/Wildlife/BoarSpawnGroup"));
  // The monarch's body is not simulated, so the contact is reported by a direct call. No test
  // reports a leaving, which keeps the monarch beside the bush from here on.
  bush->OnTriggerEnter(nearBy->GetComponent<Collider>());
  return bush;
}

TEST(BoarSpawnGroup, AMonarchWhoLingersBringsOutTheBoar) {
  const Ref<Player> monarch = SpawnRealmWithMonarch();
  const Ref<BoarSpawnGroup> bush = SpawnBush(monarch);
  // The two waits enclose the five seconds of lingering: nothing at 4.9, a boar by 5.1.
  RunSeconds(4.9f);
  EXPECT_FALSE(bush->spawnedBoar);
  RunSeconds(0.2f);
  ASSERT_TRUE(bush->spawnedBoar);
  // The link goes both ways: the boar must know the bush that let her out.
  EXPECT_EQ(bush->spawnedBoar->spawnBush, bush);
}

TEST(BoarSpawnGroup, AGallopingMonarchBringsOutNothingAndABreakStartsTheCountAgain) {
  const Ref<Player> monarch = SpawnRealmWithMonarch();
  const Ref<BoarSpawnGroup> bush = SpawnBush(monarch);
  RunSeconds(4.f);
  // The monarch stands for 4 s, runs for 2 and stands for 4 again. If running only paused the
  // count, it would reach five one second into the second stand; no boar after 4 s shows that it
  // began again from zero. The last wait brings the second stand to 5.2 s.
  monarch->actionState = Player::ActionState::Run;
  RunSeconds(2.f);
  monarch->actionState = Player::ActionState::Stand;
  RunSeconds(4.f);
  EXPECT_FALSE(bush->spawnedBoar);
  RunSeconds(1.2f);
  EXPECT_TRUE(bush->spawnedBoar);
}

TEST(BoarSpawnGroup, ItReArmsFiveSecondsAfterItsBoarHasGoneHomeAndNeverAfterOneWasKilled) {
  const Ref<Player> monarch = SpawnRealmWithMonarch();
  const Ref<BoarSpawnGroup> bush = SpawnBush(monarch);
  ASSERT_TRUE(RunUntil([&] { return bool(bush->spawnedBoar); }, 6.f));
  const Ref<Boar> first = bush->spawnedBoar;
  RunSeconds(1.f);
  // Going home takes two steps, and the test plays both: the boar reports her retreat, then leaves
  // the scene. The second boar below gets only the despawn, without the report.
  first->Retreated();  // as she does on reaching her bush
  Pool::DespawnOrDestroy(first->object(), 0.f);
  EXPECT_FALSE(bush->spawnedBoar);

  // The monarch lingers all along: the five seconds of lingering count only once the bush has re-armed.
  RunSeconds(9.9f);
  EXPECT_FALSE(bush->spawnedBoar) << "too soon after the first went home";
  // This wait covers 9.9 to 10.2 s after the boar went home, around the expected ten.
  ASSERT_TRUE(RunUntil([&] { return bool(bush->spawnedBoar); }, 0.3f)) << "5 s of cool-down and 5 of lingering";

  // This one dies out here and never goes home.
  bush->spawnedBoar->GetComponent<Damageable>()->isDead = true;
  // She is marked dead before she is despawned, so that the bush can tell this end from a retreat.
  Pool::DespawnOrDestroy(bush->spawnedBoar->object(), 0.f);
  // Twenty seconds are twice the ten that a re-armed bush would need, so a boar due again would
  // have shown by now.
  RunSeconds(20.f);
  EXPECT_EQ(Scenes::FindComponents<Boar>().size(), 0u) << "a bush whose boar was killed stays spent";
}

}  // namespace

namespace {

Ref<Boar> SpawnBoarAt(float x) { return Instantiate(Content::Load<Boar>("Prefabs/Wildlife/Boar"), {x, 1.f, 0.f}); }

TEST(Boar, WithoutACrownedMonarchSheRunsTowardsTheMiddle) {
  const Ref<Player> monarch = SpawnRealmWithMonarch();
  monarch->hasCrown = false;
  const Ref<Boar> boar = SpawnBoarAt(20.f);
  ASSERT_TRUE(RunUntil([&] { return boar->state() == Boar::State::Chase; }, 5.f));
  RunSeconds(2.f);
  // She starts at 20, so a smaller x is nearer the middle; below 19 means that she covered more
  // than one unit.
  EXPECT_LT(boar->x(), 19.f);
  EXPECT_EQ(boar->state(), Boar::State::Chase);
}

}  // namespace
