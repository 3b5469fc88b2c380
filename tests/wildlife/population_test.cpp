/*
 * Checks that a population copes with a creature that returned to its pool without the population
 * being told. The test defines its own creature and pool in content, spawns three through the
 * population, returns one directly and then asks for the oldest to go.
 */
#include "wildlife/population.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "support/testing.h"

/// Marks the creatures of the test.
class Tally : public Component {};
// Registers the type by name, which lets the YAML below build a creature with a Tally on it.
REFLECT(Tally, Component) {}

namespace {

TEST(Population, ACreatureThatWentBackToItsPoolIsNotDespawnedAgain) {
  Content::Define("Tests/Creature", "{components: {Tally: {}}}");
  Content::Define("Object Pools/Common/TestCreatures", "{components: {Pool: {prefab: Tests/Creature}}}");
  Spawn("{components: {Managers: {}}, children: [{name: Pools, components: {PoolManager: {}}}]}");
  const Ref<SceneObject> fish = Content::Load<SceneObject>("Tests/Creature");
  Population population;
  for (int i = 0; i < 3; ++i) population.Spawn(fish, {float(i), 0.3f, 0.f}, nullptr);
  ASSERT_EQ(population.Count(), 3);
  const std::vector<Ref<SceneObject>> spawned = [] {
    std::vector<Ref<SceneObject>> found;
    for (const Ref<Tally>& one : Scenes::FindComponents<Tally>()) found.push_back(one->object());
    return found;
  }();
  ASSERT_EQ(spawned.size(), 3u);

  // The oldest is caught, which puts it back in its pool, before the next replacement comes due.
  LogCapture log;
  Pool::Despawn(spawned.front());
  population.DespawnOldest();
  // Of the three, the caught one no longer counts and the next oldest is despawned in its stead,
  // which leaves one. Trying the caught one again would log the pool's complaint and leave two in
  // the scene.
  EXPECT_EQ(population.Count(), 1);
  EXPECT_EQ(log.Count("already in pool"), 0);
  EXPECT_EQ(Scenes::FindComponents<Tally>().size(), 1u);
}

}  // namespace
