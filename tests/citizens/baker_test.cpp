/*
 * Follows one loaf from purchase to a new peasant. Paying the shop puts the loaf on the rack, the
 * baker calls the waiting vagrant, and the vagrant walks over, eats and is replaced. Each stage is
 * awaited with a time limit, as the walk takes as long as it takes.
 */
#include "citizens/baker.h"
#include "citizens/beggar.h"
#include "citizens/peasant.h"
#include "economy/shops/payable_shop.h"
#include "units/little_world.h"

namespace {

TEST(Baker, ABoughtLoafCallsAVagrantWhoEatsItAndBecomesAPeasant) {
  LittleWorld world;
  const Ref<SceneObject> bakery = world.Spawn("Prefabs/Buildings and Interactive/TowerBaker", 0.f);
  const Ref<Beggar> vagrant = world.Spawn<Beggar>("Prefabs/Characters/Beggar", 10.f);
  const Ref<PayableShop> shop = bakery->GetComponent<PayableShop>();
  RunSeconds(0.5f);
  ASSERT_GT(bakery->GetComponent<Baker>()->maxBeggars, 0);
  EXPECT_TRUE(bakery->GetComponent<Baker>()->ambientLoop) << "its oven is heard";
  shop->Pay();
  ASSERT_EQ(shop->GetItemCount(), 1) << "the loaf lies on the rack";

  ASSERT_TRUE(RunUntil([&] { return vagrant->hasFoundBaker(); }, 20.f)) << "the baker calls a vagrant for it";
  ASSERT_TRUE(RunUntil([&] { return vagrant->isEating(); }, 30.f)) << "who walks over and eats";
  const float startedEating = Time::time();
  EXPECT_EQ(shop->GetItemCount(), 0) << "the loaf is gone from the rack";
  ASSERT_TRUE(RunUntil([] { return LittleWorld::Count<Peasant>() > 0; }, 10.f)) << "and becomes a peasant";
  // Timed from the first bite, so the length of the walk does not count.
  EXPECT_NEAR(Time::time() - startedEating, 4.f, 0.5f) << "after a meal of four seconds";
  EXPECT_FALSE(vagrant->activeInHierarchy());
}

}  // namespace
