#include "citizens/beggar_camp.h"
#include "citizens/beggar.h"
#include "common/scene/pool.h"
#include "units/little_world.h"
#include "wildlife/guide/tutorial_manager.h"

namespace {

TEST(BeggarCamp, AfterTheTutorialAnEmptyCampCallsAVagrantNowAndThenUntilItHasTwo) {
  LittleWorld world;
  Managers::Inst()->tutorial->CompleteTutorial();
  // Without its fire: that needs the sky's light, which the little world lacks.
  Content::Define("Tests/Camp", R"({extends: "Prefabs/Buildings and Interactive/BeggarCamp", remove: [./Fire]})");
  const float start = Time::time();
  world.Spawn("Tests/Camp", 5.f);

  ASSERT_TRUE(RunUntil([] { return LittleWorld::Count<Beggar>() == 1; }, 200.f));
  EXPECT_NEAR(Time::time() - start, 125.f, 1.f);
  ASSERT_TRUE(RunUntil([] { return LittleWorld::Count<Beggar>() == 2; }, 200.f));
  EXPECT_NEAR(Time::time() - start, 250.f, 1.f);
  RunSeconds(300.f);
  EXPECT_EQ(LittleWorld::Count<Beggar>(), 2) << "and then it stops";
}

// A camp's vagrant that leaves play is off the camp's roll, and still knows its camp.
TEST(BeggarCamp, AVagrantThatLeavesPlayStillKnowsItsCamp) {
  LittleWorld world;
  Content::Define("Tests/Camp", R"({extends: "Prefabs/Buildings and Interactive/BeggarCamp", remove: [./Fire]})");
  const Ref<BeggarCamp> camp = world.Spawn<BeggarCamp>("Tests/Camp", 5.f);
  camp->SpawnBeggar();
  const Ref<Beggar> vagrant = LittleWorld::Find<Beggar>();
  ASSERT_TRUE(vagrant);

  Pool::Despawn(vagrant->object());
  EXPECT_EQ(vagrant->camp, camp);
}

}  // namespace
