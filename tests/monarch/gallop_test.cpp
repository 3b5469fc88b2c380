#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "units/little_world.h"

namespace {

/// Holds the gallop for `seconds`, as a rider's keys would, frame by frame.
void Gallop(Player& monarch, float seconds, bool& started) {
  for (int frame = 0; frame < int(seconds * 60.f); ++frame) {
    monarch.UpdateActionState(1, !std::exchange(started, true), false, true, false);
    RunFrames();
  }
}

TEST(Gallop, DrainsTheSteedWhichPuffsWhenNearlySpentAndTiresWhenSpent) {
  LittleWorld world;
  // A horse that never gets a second wind.
  Content::Define("Tests/Horse",
                  "{extends: Prefabs/Steeds/Horse Regular, components: {Steed: {reserveProbability: 0}}}");
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  const Ref<Steed> horse = world.Spawn<Steed>("Tests/Horse", 0.f);
  monarch->Ride(horse, false, false);
  RunSeconds(0.5f);
  bool started = false;

  Gallop(*monarch, 1.f, started);
  EXPECT_TRUE(monarch->isRunning());
  EXPECT_NEAR(horse->stamina, 1.f + horse->runStaminaRate, 0.05f);
  EXPECT_FALSE(horse->puffActive());

  const float toPuffing = (horse->stamina - 0.2f) / -horse->runStaminaRate;
  Gallop(*monarch, toPuffing + 0.2f, started);
  EXPECT_TRUE(horse->puffActive()) << "It puffs from a fifth of its wind";
  EXPECT_TRUE(monarch->isRunning());

  Gallop(*monarch, 0.2f / -horse->runStaminaRate + 0.2f, started);
  EXPECT_FALSE(monarch->isRunning()) << "Spent, it can gallop no more";
  EXPECT_TRUE(monarch->IsTired());

  // Urged on again, it rears.
  started = false;
  bool reared = false;
  for (int frame = 0; frame < 120 && !reared; ++frame) {
    monarch->UpdateActionState(1, frame % 20 == 0, false, true, false);
    RunFrames();
    reared = monarch->IsRearing();
  }
  EXPECT_TRUE(reared) << "A tired steed urged into a gallop rears";
}

// A meal fills the steed's wind and gives it a while of galloping for free, its hooves sparkling.
TEST(Gallop, AMealRefillsTheSteedAndGivesAFreeSparklingGallop) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  const Ref<Steed> horse = monarch->steed();
  RunSeconds(0.5f);
  horse->stamina = 0.3f;
  horse->EatingDone();
  EXPECT_EQ(horse->stamina, 1.f);

  bool started = false;
  Gallop(*monarch, 2.f, started);
  EXPECT_TRUE(monarch->isRunning());
  EXPECT_EQ(horse->stamina, 1.f) << "Well fed, it gallops without tiring";
  EXPECT_TRUE(horse->footSparklesActive()) << "and its hooves sparkle";
  Gallop(*monarch, horse->wellFedDuration, started);
  EXPECT_LT(horse->stamina, 1.f) << "until the meal wears off";
  EXPECT_FALSE(horse->footSparklesActive());
}

// Between steeds, a monarch's keys move nothing and break nothing; on the next steed they ride it.
TEST(Gallop, BetweenSteedsTheKeysDoNothingUntilTheNextSteed) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f);
  RunFrames(2);
  Destroy(monarch->steed()->object());
  RunFrames(2);
  ASSERT_FALSE(monarch->steed());
  bool started = false;
  Gallop(*monarch, 0.5f, started);
  EXPECT_FALSE(monarch->isRunning());

  const Ref<Steed> horse = world.Spawn<Steed>("Prefabs/Steeds/Horse Regular", monarch->x());
  monarch->Ride(horse, false, false);
  RunSeconds(0.5f);
  started = false;
  Gallop(*monarch, 1.f, started);
  EXPECT_TRUE(monarch->isRunning());
}

}  // namespace
