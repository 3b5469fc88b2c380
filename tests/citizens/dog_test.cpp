#include "citizens/pets/dog.h"
#include "citizens/pets/dog_spawn.h"
#include "units/droppables/coin.h"
#include "units/little_world.h"

namespace {

TEST(Dog, AMonarchsCoinFreesTheDogTiedUpInTheWoods) {
  LittleWorld world;
  world.Spawn<DogSpawn>("Prefabs/Characters/DogSpawn", 5.f);
  RunSeconds(1.f);
  EXPECT_EQ(LittleWorld::Count<Dog>(), 0);

  const Ref<Coin> coin = world.Spawn<Coin>("Prefabs/Objects/Coin", 5.f, 1.f);
  coin->droppedBy = DropType::Player;
  ASSERT_TRUE(RunUntil([] { return LittleWorld::Count<Dog>() == 1; }, 5.f));
  EXPECT_NEAR(LittleWorld::Find<Dog>()->x(), 5.f, 1.5f);
}

}  // namespace
