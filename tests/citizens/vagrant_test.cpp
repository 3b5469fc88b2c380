#include "citizens/beggar.h"
#include "citizens/peasant.h"
#include "units/droppables/coin.h"
#include "units/little_world.h"

namespace {

TEST(Vagrant, WalksToAMonarchsCoinAndBecomesAPeasant) {
  LittleWorld world;
  const Ref<Beggar> vagrant = world.Spawn<Beggar>("Prefabs/Characters/Beggar", 0.f);
  RunSeconds(0.5f);
  const Ref<Coin> coin = world.Spawn<Coin>("Prefabs/Objects/Coin", 8.f, 0.3f);
  coin->droppedBy = DropType::Player;

  // It runs to the coin.
  RunSeconds(1.f);
  const float from = vagrant->x();
  RunSeconds(1.f);
  EXPECT_NEAR(vagrant->x() - from, 0.95f, 0.1f) << "at its running speed";
  ASSERT_TRUE(RunUntil([] { return LittleWorld::Count<Peasant>() > 0; }, 30.f));
  EXPECT_NEAR(LittleWorld::Find<Peasant>()->x(), 8.f, 0.5f);
  EXPECT_FALSE(vagrant->activeInHierarchy());
  EXPECT_FALSE(coin->activeInHierarchy());
}

}  // namespace
