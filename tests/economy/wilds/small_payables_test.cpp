/*
 * Tests when a signpost and a snowman can be paid. A signpost takes one payment after it has been
 * made available, by a direct call or by its animation, and a snowman takes none once a save
 * without the hat is loaded.
 */
#include "economy/economy_world.h"
#include "economy/wilds/signpost.h"
#include "economy/wilds/snowman.h"

namespace {

class WildPayables : public testing::Test {
 protected:
  EconomyWorld world;
};

TEST_F(WildPayables, ASignpostHandsOutItsMapOnlyOnceAndOnlyWhenItIsOffered) {
  // Without its Animator nothing but the test's own SetAvailable call offers the map.
  const Ref<Signpost> signpost =
      EconomyWorld::Place<Signpost>("{extends: Prefabs/Buildings and Interactive/Signpost, remove: [Animator]}", 4.f);
  RunFrames(2);
  EXPECT_FALSE(signpost->CanPay(nullptr));
  signpost->SetAvailable(true);
  ASSERT_TRUE(signpost->CanPay(nullptr));
  signpost->Pay();
  EXPECT_FALSE(signpost->CanPay(nullptr));
}

TEST_F(WildPayables, TheSignpostsOwnAnimationOffersTheMap) {
  const Ref<Signpost> signpost =
      EconomyWorld::Place<Signpost>("{extends: Prefabs/Buildings and Interactive/Signpost}", 4.f);
  RunSeconds(1.5f);
  EXPECT_TRUE(signpost->CanPay(nullptr));
}

TEST_F(WildPayables, ASnowmanLoadedWithoutHisHatHasNothingToGive) {
  const Ref<Snowman> snowman =
      EconomyWorld::Place<Snowman>("{extends: Prefabs/Buildings and Interactive/Snowman}", 4.f);
  EXPECT_TRUE(snowman->CanPay(nullptr));
  snowman->ApplyData(SnowmanData{false});
  RunFrames(1);
  EXPECT_FALSE(snowman->CanPay(nullptr));
  EXPECT_FALSE(snowman->RetrieveData().As<SnowmanData>().hasHat);
  // The loop goes by the child's name alone, not by whether it is active.
  bool hatLeft = false;
  for (const Ref<SceneObject>& child : snowman->object()->children()) hatLeft |= child->name() == "Hat";
  EXPECT_FALSE(hatLeft);
}

}  // namespace
