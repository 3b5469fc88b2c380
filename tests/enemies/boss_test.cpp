#include "enemies/units/boss.h"
#include "common/scene/pool.h"
#include "common/units/util.h"
#include "enemies/units/crown_stealer.h"
#include "enemies/units/troll.h"
#include "enemies/waves/enemy_blueprint.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "support/stand_in_controller.h"
#include "units/damageable.h"
#include "units/little_world.h"
#include "units/projectiles/boulder.h"
#include "world/world.h"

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

// A boss that dies sinks through the ground. One that dies in its retch still brings up its trolls, and they come out
// on the ground: under it they would fall for ever, and a troll of a boss night is a danger wherever it is, so the
// night would never end.
TEST(Boss, KilledWhileItRetchesBringsUpItsTrollsOnTheGround) {
  LittleWorld world;
  const Ref<Player> monarch = world.SpawnMonarch(0.f, 100);
  const Ref<Boss> boss = world.Spawn<Boss>("Prefabs/Enemies/Boss", 7.f);
  const Ref<Animator> animator = boss->GetComponent<Animator>();
  ASSERT_TRUE(RunUntil(
      [&] {
        monarch->setX(boss->x() - 4.f);
        return animator->GetCurrentStateInfo().IsName("Puke");
      },
      30.f))
      << "it retches at the monarch ahead of it";
  ASSERT_TRUE(Scenes::FindComponents<Troll>().empty()) << "still retching";

  const Ref<Damageable> body = boss->GetComponent<Damageable>();
  body->ReceiveDamage(body->hitPoints(), nullptr, DamageSource::Arrow);
  RunSeconds(2.f);
  ASSERT_TRUE(body->isDead);
  EXPECT_LT(boss->y(), Util::GroundY - 1.f) << "it has sunk";
  const std::vector<Ref<Troll>> trolls = Scenes::FindComponents<Troll>();
  EXPECT_EQ(trolls.size(), 3u);
  for (const Ref<Troll>& troll : trolls) EXPECT_NEAR(troll->y(), Util::GroundY, 0.1f);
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

// A boss that dies with a catapult's boulder in its hand lets it go: it would otherwise go with the boss into its
// pool, and the next boss from there would come out holding it.
TEST(Boss, KilledWithABoulderInItsHandLetsItGo) {
  LittleWorld world;
  world.SpawnMonarch(-8.f, 100);
  const Ref<Boss> boss = world.Spawn<Boss>("Prefabs/Enemies/Boss", 8.f);
  // A catapult's boulder that has come to lie in the boss's way, as one that sticks in the ground does.
  const Ref<Boulder> boulder = world.Spawn<Boulder>("Prefabs/Objects/CatapultBoulder", 4.f);
  boulder->GetComponent<Rigidbody>()->setKinematic(true);
  boulder->GetComponent<Collider>()->setTrigger(true);
  const Ref<SceneObject> ground = LittleWorld::Find<World>()->gameLayer;
  ASSERT_TRUE(RunUntil([&] { return boulder->parent() == boss->hand; }, 20.f)) << "the boss takes up the boulder";

  const Ref<Damageable> body = boss->GetComponent<Damageable>();
  body->ReceiveDamage(body->hitPoints(), nullptr, DamageSource::Arrow);
  RunFrames();
  ASSERT_TRUE(body->isDead);
  EXPECT_TRUE(boulder->parent() == ground) << "the boulder is let go";
  RunSeconds(8.f);
  EXPECT_FALSE(boss->activeInHierarchy()) << "the boss has gone to its pool";
  EXPECT_FALSE(boulder->parent() == boss->hand) << "nor does it go with the boss";
}

// A driven boss taken back into its pool while it vomits, so that its vomit is cut short, bashes at a tap once it is
// out again.
TEST(Boss, DrivenAgainAfterAVomitCutShortItBashesAtATap) {
  LittleWorld world;
  const Ref<Damageable> wall = LittleWorld::SpawnWall(100, "Ogre");
  const Ref<Boss> boss = world.Spawn<Boss>("Prefabs/Enemies/Boss", 1.5f);
  boss->setLocalScale({-1.f, 1.f, 1.f});  // facing the wall
  const Ref<StandInController> driver = Spawn("{}")->AddComponent<StandInController>();
  RunFrames();
  boss->AssumeControl(0, driver);
  // Held until the vomit begins, and no longer.
  const float heldFrom = Time::time();
  while (Time::time() - heldFrom < boss->pukeButtonHoldDuration + 0.1f) {
    boss->UpdatePayState(true, false, false);
    RunFrames();
  }
  boss->UpdatePayState(false, false, false);
  ASSERT_TRUE(Scenes::FindComponents<Troll>().empty()) << "still retching";
  boss->object()->SetActive(false);
  RunFrames();
  boss->object()->SetActive(true);
  boss->AssumeControl(0, driver);
  RunSeconds(0.5f);
  ASSERT_TRUE(Scenes::FindComponents<Troll>().empty()) << "the vomit was cut short";

  boss->UpdatePayState(true, true, false);
  RunFrames();
  boss->UpdatePayState(false, false, false);
  EXPECT_TRUE(RunUntil([&] { return wall->hitPoints() < 100; }, 3.f)) << "a tap bashes the wall";
}

// Only the boss of a stealer night comes with a crown stealer on its back, and each kind comes out of its pool again
// as it first came: a plain boss that had been out once must not bring a stealer along the next time.
TEST(Boss, OnlyTheStealerBossCarriesOneEachTimeItComesOut) {
  LittleWorld world;
  for (const auto& [type, carries] : {std::pair{EnemyType::Boss, false}, std::pair{EnemyType::BossWithStealer, true}}) {
    for (const int outing : {1, 2}) {
      const Ref<Boss> boss = EnemyBlueprint{.type = type}.Instantiate({8.f, Util::GroundY, 0.f}).As<Boss>();
      RunFrames();
      const Ref<SceneObject> rider = boss->crownStealerVisualObject;
      EXPECT_EQ(rider && rider->activeSelf(), carries) << EnumName(type) << ", out for the " << outing << ". time";
      Pool::Despawn(boss->object());
      RunFrames();
    }
  }
}

// A boss that carries a stealer throws it once a monarch with a crown comes within five units, and goes on without it.
TEST(Boss, ThrowsItsStealerAtACrownedMonarchNearby) {
  LittleWorld world;
  world.SpawnMonarch(0.f, 100);
  const Ref<Boss> boss =
      EnemyBlueprint{.type = EnemyType::BossWithStealer}.Instantiate({4.f, Util::GroundY, 0.f}).As<Boss>();
  ASSERT_TRUE(RunUntil([] { return !Scenes::FindComponents<CrownStealer>().empty(); }, 10.f))
      << "the stealer is thrown";
  EXPECT_FALSE(boss->crownStealerVisualObject->activeSelf()) << "it no longer rides on the boss";
}

}  // namespace
