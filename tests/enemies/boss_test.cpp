#include "enemies/units/boss.h"
#include "enemies/units/troll.h"
#include "engine/render/sprite_renderer.h"
#include "units/damageable.h"
#include "units/little_world.h"

namespace {

TEST(Boss, VomitsThreeTrollsAtAMonarchAheadOfItAtMostEveryTwentySeconds) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f, 100);  // rich enough that the trolls take only coins
  const Ref<Boss> boss = world.Spawn<Boss>("Prefabs/Enemies/Boss", 7.f);

  // When each troll comes up; a pooled one may come up again. The monarch keeps a little ahead of the boss.
  std::vector<Ref<Troll>> up;
  std::vector<float> births;
  while (Time::time() < 50.f) {
    RunFrames();
    monarch->setX(boss->x() - 4.f);
    const std::vector<Ref<Troll>> now = Scenes::FindComponents<Troll>();
    for (const Ref<Troll>& troll : now) {
      if (std::ranges::find(up, troll) == up.end()) births.push_back(Time::time());
    }
    up = now;
  }

  ASSERT_GE(births.size(), 6u);
  EXPECT_LT(births[2] - births[0], 1.f) << "The first three come up together";
  EXPECT_GE(births[3] - births[0], 20.f) << "The next ones come no sooner than twenty seconds later";
  EXPECT_LT(births[5] - births[3], 1.f);
}

TEST(Boss, BashesAWallForTwentyTwo) {
  LittleWorld world;
  world.SpawnMonarch(-8.f, 100);
  const Ref<Damageable> wall = LittleWorld::SpawnWall(100, "Ogre");
  world.Spawn<Boss>("Prefabs/Enemies/Boss", 8.f);

  ASSERT_TRUE(RunUntil([&] { return wall->hitPoints() < 100; }, 60.f)) << "it comes to the wall and bashes it";
  EXPECT_EQ(wall->hitPoints(), 100 - 22);
}

// The mask that a weakening boss sheds lies a while, fades in its last second and is gone five seconds after it fell.
TEST(Boss, ShedsAMaskThatFadesAndGoes) {
  LittleWorld world;
  const Ref<Boss> boss = world.Spawn<Boss>("Prefabs/Enemies/Boss", 7.f);
  boss->SetStartingLevel(1);
  RunFrames();
  boss->ChangeLevel(0, true, false);
  const float fell = Time::time();
  const auto shed = [] {
    for (const Ref<SpriteRenderer>& sprite : Scenes::FindComponents<SpriteRenderer>()) {
      if (sprite->name().starts_with("BossMask")) return sprite;
    }
    return Ref<SpriteRenderer>();
  };
  RunFrames();
  const Ref<SpriteRenderer> mask = shed();
  ASSERT_TRUE(mask);
  RunSeconds(3.5f);
  EXPECT_FLOAT_EQ(mask->alpha(), 1.f) << "it fades only in its last second";
  RunSeconds(fell + 4.5f - Time::time());
  EXPECT_THAT(mask->alpha(), testing::AllOf(testing::Gt(0.05f), testing::Lt(0.95f))) << "half way through its fade";
  RunSeconds(fell + 5.1f - Time::time());
  EXPECT_FALSE(shed());
}

}  // namespace
