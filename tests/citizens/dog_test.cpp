#include "citizens/pets/dog.h"
#include "citizens/pets/dog_spawn.h"
#include "engine/animation/animator.h"
#include "saves/campaign_save_data.h"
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

// The campaign remembers the monarch whose coin freed the dog, and the dog takes to him from the next island on: on
// this one it keeps the preference the campaign had. One freed twice over (by a catch-up and then by the call) is
// still one dog.
TEST(Dog, AFreedDogTakesToItsRescuerFromTheNextIslandAndIsFreedOnce) {
  LittleWorld world;
  const Ref<DogSpawn> spawn = world.Spawn<DogSpawn>("Prefabs/Characters/DogSpawn", 5.f);
  RunFrames(2);
  const int stored = CampaignSaveData::current()->GetDogStatus()[spawn->dogIndex].preferedPlayer;
  ASSERT_NE(stored, 2);
  spawn->FreeDog(2);
  spawn->FreeDog(0);
  RunFrames(2);
  ASSERT_EQ(LittleWorld::Count<Dog>(), 1);
  EXPECT_EQ(LittleWorld::Find<Dog>()->preferedPlayer, stored);
  EXPECT_EQ(CampaignSaveData::current()->GetDogStatus()[spawn->dogIndex].preferedPlayer, 2);
}

// On the peer, whose dog only mirrors the host's, the end of one howl leaves the howling to the host: a boss day's
// three howls are three there too.
TEST(Dog, ThePeersDogHowlsUntilTheHostsStops) {
  LittleWorld world;
  const Ref<Dog> dog = Spawn("{extends: Prefabs/Characters/Dog}")->GetComponent<Dog>();
  RunFrames(2);
  dog->setEnabled(false);  // as on the peer
  const Ref<Animator> animator = dog->GetComponent<Animator>();
  const AnimationId howling("Howling");
  animator->SetBool(howling, true);  // as the host's call sets it
  ASSERT_TRUE(Content::CallMethod(dog->object(), "OnAnimHowlComplete"));
  EXPECT_TRUE(animator->GetBool(howling));
}

}  // namespace
