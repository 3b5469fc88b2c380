#include "units/droppables/coin.h"
#include "engine/animation/animator.h"
#include "units/little_world.h"

namespace {

// A coin made real again animates for one frame wherever it lies, and from then on only where it is seen.
TEST(Coin, MadeRealItAnimatesOneFrameUnseenAndIsThenCulled) {
  LittleWorld world;
  const Ref<Coin> coin = world.Spawn<Coin>("Prefabs/Objects/Coin", 2.f);
  const Ref<Animator> animator = coin->GetComponent<Animator>();
  coin->SetFake(true);
  RunFrames(2);
  animator->cullingMode = Animator::CullingMode::CullUpdateTransforms;
  coin->SetFake(false);
  EXPECT_EQ(animator->cullingMode, Animator::CullingMode::AlwaysAnimate);
  RunFrames(2);
  EXPECT_EQ(animator->cullingMode, Animator::CullingMode::CullCompletely);
}

}  // namespace
