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

// A coin that falls into the river drifts back to the water's depth only until it is under; the next coin from the
// pool, dropped at once, keeps the depth it is given.
TEST(Coin, TheNextCoinFromThePoolIsNotDrawnIntoTheRiverAfterTheLast) {
  LittleWorld world;
  const Ref<Coin> coin = world.Spawn<Coin>("Prefabs/Objects/Coin", 2.f, 0.2f);
  RunFrames(2);
  coin->setPickUpPolicy(PickUpPolicy::Blocked);
  coin->DropInWater();
  RunFrames(3);
  coin->setY(-1.f);  // under at once, as a coin thrown down into the water is
  ASSERT_TRUE(RunUntil([&] { return !coin->activeInHierarchy(); }, 1.f)) << "it sinks";
  const Ref<Coin> next = world.Spawn<Coin>("Prefabs/Objects/Coin", 4.f, 0.2f);
  ASSERT_EQ(next, coin) << "from the pool";
  const float depth = next->z();
  RunSeconds(0.6f);
  EXPECT_EQ(next->z(), depth);
}

}  // namespace
