#include "citizens/worker.h"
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

}  // namespace
