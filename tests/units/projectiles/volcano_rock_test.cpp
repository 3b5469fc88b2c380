/*
 * Drops a rock from a height of four on a small test world and checks what its landing does to
 * whoever is near. The tests share DropRock, which fixes the fall to straight down, so that the
 * distance of a unit from x = 0 decides what happens to it. Each test then polls with RunUntil,
 * since the moment of impact is not fixed, and fails if the effect does not show within a few
 * seconds.
 */
#include "citizens/peasant.h"
#include "citizens/worker.h"
#include "common/units/mover.h"
#include "enemies/units/troll.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "units/little_world.h"
#include "units/projectiles/falling_volcano_rock.h"

namespace {

// Init comes before the velocity is set, so that the straight fall has the last word over anything
// Init does to the body.
Ref<FallingVolcanoRock> DropRock(LittleWorld& world, float x, bool carriesTrolls) {
  const Ref<FallingVolcanoRock> rock = world.Spawn<FallingVolcanoRock>("Prefabs/Objects/EruptionRock", x, 4.f);
  rock->Init(carriesTrolls);
  rock->thisRigidBody->setVelocity({0.f, -2.f});  // Straight down, where the test wants it.
  return rock;
}

TEST(VolcanoRock, HurtsAndThrowsAsideWhoeverStandsWithinOneOfWhereItLands) {
  LittleWorld world;
  const Ref<Worker> under = world.Spawn<Worker>("Prefabs/Characters/Worker", 0.6f);
  const Ref<Worker> beside = world.Spawn<Worker>("Prefabs/Characters/Worker", 3.f);
  RunSeconds(0.5f);
  // Thirty seconds outlast the five that the wait below allows, so neither worker walks in or out
  // of the rock's reach before it lands.
  under->GetComponent<Mover>()->Pause(30.f);
  beside->GetComponent<Mover>()->Pause(30.f);
  DropRock(world, 0.f, false);
  ASSERT_TRUE(RunUntil([&] { return !under->activeInHierarchy(); }, 5.f)) << "the one under it is struck down";
  // The worker that was hit is switched off, and a peasant, which is another object, must stand in
  // the scene in its place.
  const Ref<Peasant> struck = LittleWorld::Find<Peasant>();
  ASSERT_TRUE(struck);
  EXPECT_TRUE(beside->activeInHierarchy()) << "the one three away is not";
  EXPECT_EQ(LittleWorld::Count<Troll>(), 0);
}

TEST(VolcanoRock, OneThatCarriesEnemiesFreesFiveToughTrolls) {
  LittleWorld world;
  DropRock(world, 0.f, true);
  ASSERT_TRUE(RunUntil([] { return LittleWorld::Count<Troll>() > 0; }, 5.f));
  // The wait ends as soon as one troll is seen; the frames run here come before the full count of
  // five is taken.
  RunFrames();
  const std::vector<Ref<Troll>> trolls = Scenes::FindComponents<Troll>();
  EXPECT_EQ(trolls.size(), 5u);
  for (const Ref<Troll>& troll : trolls) EXPECT_NEAR(troll->x(), 0.f, 0.6f);
}

// The blow throws a unit away from the rock whichever way it faces.
TEST(VolcanoRock, ThrowsAUnitAwayFromItWhicheverWayItFaces) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.5f, 5);
  RunSeconds(0.5f);
  monarch->GetComponent<Mover>()->SetDirection(-1);  // towards the rock
  DropRock(world, 0.f, false);
  // The peak speed is kept, not the last one, because a throw can fade between two looks. The
  // monarch stands at 0.5 with the rock at 0, so away is positive x, while a throw along its
  // facing of -1 would give a negative speed and never pass 2.
  float fastest = 0.f;
  (void)RunUntil(
      [&] {
        fastest = std::max(fastest, monarch->GetComponent<Rigidbody>()->velocity().x);
        return fastest > 2.f;
      },
      4.f);
  EXPECT_GT(fastest, 2.f) << "thrown to the right, away from the rock";
}

}  // namespace
