/*
 * Follows one archer from day into night beside a finished wall and tower. By day he has to wear
 * the hunter's animator; once the realm is unsafe he has to reach the tower's guard slot, stand
 * exactly at it and switch to the soldier's animator. Both buildings are completed before the
 * archers are spawned, so the post is there when night falls.
 */
#include "buildings/construction/workable_building.h"
#include "economy/border/payable_border.h"
#include "engine/animation/animator.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "soldiers/guard_slot.h"
#include "units/little_world.h"

namespace {

TEST(TowerArcher, ANightsArcherClimbsTheTowerByTheBorderAndWearsTheSoldiersLook) {
  LittleWorld world;
  Dominion& realm = *Managers::Inst()->dominion;
  realm.borderPrefab =
      Content::Load<SceneObject>("Prefabs/Buildings and Interactive/Border")->GetComponent<PayableBorder>();
  // The outer wall makes the border, and the tower stands just inside it.
  const Ref<SceneObject> wall = world.Spawn("Prefabs/Buildings and Interactive/Wall1", 14.f);
  const Ref<SceneObject> tower = world.Spawn("Prefabs/Buildings and Interactive/Tower1", 12.f);
  RunFrames(2);
  wall->GetComponentInChildren<WorkableBuilding>(true)->CompleteConstruction();
  tower->GetComponentInChildren<WorkableBuilding>(true)->CompleteConstruction();
  // The realm keeps two archers free of posts.
  const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer", 8.f);
  // With two of the three archers kept free, one is left for the post. The first stands 4 from the
  // tower, these two 14 and 16, and the test expects the nearest to go.
  world.Spawn<Archer>("Prefabs/Characters/Archer", -2.f);
  world.Spawn<Archer>("Prefabs/Characters/Archer", -4.f);
  RunSeconds(1.f);
  EXPECT_EQ(archer->GetComponent<Animator>()->controller(), archer->hunterAnimator) << "by day a hunter";

  realm.BecomeUnsafe();
  const Ref<GuardSlot> post = tower->GetComponentInChildren<GuardSlot>();
  ASSERT_TRUE(post);
  // Checked before the long wait, so that an unusable post is not mistaken for an archer who fails
  // to climb.
  ASSERT_TRUE(post->isValidGuardSlot());
  ASSERT_TRUE(RunUntil([&] { return archer->inGuardSlot(); }, 30.f)) << "he takes the post";
  RunFrames(2);
  EXPECT_EQ(archer->guardSlot(), post);
  EXPECT_NEAR(archer->x(), post->x(), 0.01f);
  EXPECT_NEAR(archer->y(), post->position().y, 0.01f);
  EXPECT_EQ(archer->GetComponent<Animator>()->controller(), archer->soldierAnimator) << "in the soldier's look";
  // Reaching the post is not enough: an archer who slipped down again would show only after some
  // time.
  RunSeconds(2.f);
  EXPECT_NEAR(archer->y(), post->position().y, 0.01f) << "and stays up there";
}

}  // namespace
