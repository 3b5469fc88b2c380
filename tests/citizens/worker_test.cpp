#include "citizens/worker.h"
#include "buildings/construction/workable_building.h"
#include "buildings/siege/ballista.h"
#include "buildings/siege/oil_fire_archer_tower.h"
#include "citizens/workable_tree.h"
#include "common/scene/pool.h"
#include "enemies/units/troll.h"
#include "engine/animation/animator.h"
#include "units/little_world.h"

namespace {

// A worker who squares up to a troll drops whatever he was at, and lays his work animation down, on every frame that
// he stands ready, not only on the first.
TEST(Worker, StandingReadyForATrollHeLaysHisWorkDownOnEveryFrame) {
  LittleWorld world;
  const Ref<Worker> worker = world.Spawn<Worker>("Prefabs/Characters/Worker", 0.f);
  const Ref<Troll> troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", 2.f);
  troll->setEnabled(false);  // it stands where it is, out of his reach
  RunSeconds(1.f);

  const Ref<Animator> animator = worker->GetComponent<Animator>();
  const AnimationId done("Done");
  for (int frame = 0; frame < 3; ++frame) {
    animator->ResetTrigger(done);
    RunFrames(1);
    EXPECT_TRUE(animator->GetBool(done)) << "frame " << frame;
  }
}

// Up at the post of a siege engine a worker is out of the trolls' reach: one standing at the engine's foot neither
// brings him down to fight nor keeps him from his post.
TEST(Worker, AtASiegeEnginesPostHeMindsNoTrollBelow) {
  using PostOf = Ref<Workable> (*)(Ref<SceneObject>);
  const std::pair<std::string_view, PostOf> engines[] = {
      {"Prefabs/Buildings and Interactive/Ballista",
       [](Ref<SceneObject> engine) -> Ref<Workable> { return engine->GetComponent<Ballista>(); }},
      {"Prefabs/Buildings and Interactive/OilFireTower",
       [](Ref<SceneObject> engine) -> Ref<Workable> { return engine->GetComponent<OilFireArcherTower>(); }},
  };
  for (const auto& [engine, postOf] : engines) {
    SCOPED_TRACE(engine);
    LittleWorld world;
    const Ref<SceneObject> built = world.Spawn(engine, 6.f);
    if (const Ref<WorkableBuilding> site = built->GetComponent<WorkableBuilding>()) site->CompleteConstruction();
    const Ref<Workable> post = postOf(built);
    const Ref<Worker> worker = world.Spawn<Worker>("Prefabs/Characters/Worker", 4.f);
    worker->AssignJob(post);
    ASSERT_TRUE(RunUntil([&] { return worker->currentWork() == post; }, 10.f)) << "he takes his post";
    const Ref<Troll> troll = world.Spawn<Troll>("Prefabs/Enemies/Troll", 7.f);
    troll->setEnabled(false);  // it stands where it is, at the engine's foot
    RunSeconds(3.f);
    EXPECT_EQ(worker->currentWork(), post) << "he stays at it";
    EXPECT_NEAR(worker->y(), post->GetWorkHeight(), 0.01f) << "up on the engine";
  }
}

// A worker who is despawned at his work leaves it to the others at once, not to himself.
TEST(Worker, DespawnedAtHisWorkHeLeavesItToAnotherAtOnce) {
  LittleWorld world;
  Content::Define("Tests/Tree", "{extends: Prefabs/Environment/Tree, remove: [./Leaves]}");
  const Ref<WorkableTree> tree = world.Spawn<WorkableTree>("Tests/Tree", 4.f);
  const Ref<Worker> first = world.Spawn<Worker>("Prefabs/Characters/Worker", 3.f);
  RunFrames(2);
  tree->MarkForChopping(false);
  ASSERT_TRUE(RunUntil([&] { return first->currentWork() == tree; }, 10.f));
  const Ref<Worker> second = world.Spawn<Worker>("Prefabs/Characters/Worker", -20.f);
  RunFrames(2);
  ASSERT_FALSE(second->queuedWork());

  Pool::Despawn(first->object());
  EXPECT_EQ(second->queuedWork(), tree);
}

// A blow his monarch orders with a tap is aimed at a point in front of him.
TEST(Worker, AnOrderedBlowIsAimedAheadOfHim) {
  LittleWorld world;
  const Ref<Worker> worker = world.Spawn<Worker>("Prefabs/Characters/Worker", 0.f);
  RunFrames(2);
  const Ref<SceneObject> aim = FieldOf<Ref<SceneObject>>(*worker, "_pseudoTarget");
  ASSERT_TRUE(aim) << "the template gives him an aim point";
  for (const float facing : {1.f, -1.f}) {
    worker->setLocalScale({facing, 1.f, 1.f});
    EXPECT_GT((aim->x() - worker->x()) * facing, 0.f) << "facing " << facing;
  }
}

}  // namespace
