/*
 * Follows a peasant through two changes: taking up a bow, which replaces him with an archer, and
 * going through the pool while stunned. Both tests spawn into a little world, let time run, and
 * compare the state before with the state after.
 */
#include "citizens/peasant.h"
#include "citizens/character.h"
#include "common/scene/pool.h"
#include "soldiers/archer.h"
#include "units/damageable.h"
#include "units/droppables/droppable_tool.h"
#include "units/little_world.h"
#include "units/wallet/wallet.h"

namespace {

TEST(Peasant, RunsToABowAndBecomesAnArcherInTheSameSkin) {
  LittleWorld world;
  const Ref<DroppableTool> bow = world.Spawn<DroppableTool>("Prefabs/Objects/ToolBow", 12.f, 0.2f);
  const Ref<Peasant> peasant = world.Spawn<Peasant>("Prefabs/Characters/Peasant", 0.f);
  // The skin is read before the change, to be compared with that of the archer, who is a separate
  // object.
  const Color skin = peasant->GetComponent<Character>()->skinColor();

  RunSeconds(1.f);
  // Speed is measured over the second second only, so that the time he takes to notice the bow and
  // set off does not count.
  const float from = peasant->x();
  RunSeconds(1.f);
  EXPECT_NEAR(peasant->x() - from, 1.4f, 0.1f) << "he runs to it";
  ASSERT_TRUE(RunUntil([] { return LittleWorld::Count<Archer>() > 0; }, 20.f));
  const Ref<Archer> archer = LittleWorld::Find<Archer>();
  EXPECT_NEAR(archer->x(), 12.f, 0.6f);
  EXPECT_EQ(archer->GetComponent<Character>()->skinColor(), skin);
  EXPECT_FALSE(peasant->activeInHierarchy());
  EXPECT_FALSE(bow->activeInHierarchy());
}

// A peasant knocked down is safe and takes no coins until he is up; one despawned on the ground is up in his next life.
TEST(Peasant, OneDespawnedWhileStunnedCanBeHurtAndPaidInHisNextLife) {
  LittleWorld world;
  const Ref<Peasant> peasant = world.Spawn<Peasant>("Prefabs/Characters/Peasant", 0.f);
  RunFrames(2);
  peasant->Stun(1);
  Pool::Despawn(peasant->object());
  RunFrames(2);
  const Ref<Peasant> again = world.Spawn<Peasant>("Prefabs/Characters/Peasant", 3.f);
  // The checks below mean something only if the pool hands back the same object, since a fresh
  // peasant was never stunned.
  ASSERT_EQ(again, peasant);
  RunFrames(2);
  EXPECT_FALSE(again->GetComponent<Damageable>()->invulnerable);
  EXPECT_TRUE(again->GetComponent<Wallet>()->canGrabCoins);
}

}  // namespace
