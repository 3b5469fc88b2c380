#include <optional>

#include "buildings/construction/workable_building.h"
#include "common/scene/managers.h"
#include "common/units/util.h"
#include "enemies/enemy.h"
#include "enemies/units/boss.h"
#include "enemies/units/crusher.h"
#include "enemies/units/troll.h"
#include "enemies/waves/enemy_blueprint.h"
#include "monarch/player.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/damageable.h"

namespace {

/// The first island at night, with a stone wall of the realm east of the camp and the monarch, who cannot be hurt,
/// behind it. The greed come from further east.
class GreedAtTheWall : public testing::Test {
 protected:
  void SetUp() override {
    if (!game) ROAD_ENDS(road);
    game->monarch()->damageable->invulnerable = true;
    const float camp = game->managers()->dominion->campfirePosition;
    game->Teleport(camp + 2.f);
    game->managers()->director->AdvanceTimeTo(1.f, true);
    game->Run(2.f);
    wallX = camp + 8.f;
    WorkableBuilding::AllAutoBuild = true;
    wall = game->Spawn("Prefabs/Buildings and Interactive/Wall3", wallX)->GetComponent<Damageable>();
    game->Run(1.f);
    WorkableBuilding::AllAutoBuild = false;
    ASSERT_TRUE(wall);
    fullHealth = wall->hitPoints();
  }

  /// An enemy of that kind, as a wave would bring it, out beyond the wall.
  Ref<Enemy> Spawn(EnemyType type, float beyond = 8.f) const {
    return EnemyBlueprint{.type = type}.Instantiate({wallX + beyond, Util::GroundY, 0.f});
  }
  ::testing::AssertionResult UntilTheWallIsHit(float seconds) {
    if (game->RunUntil([&] { return wall->hitPoints() < fullHealth; }, seconds)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the wall at " << wallX << " was not hit";
  }

  Road road;
  std::optional<Scenario> game = Launch(road);
  float wallX = 0.f;
  Ref<Damageable> wall;
  int fullHealth = 0;
};

// A tough troll wears a mask over four hit points, and rams the realm's wall for three.
TEST_F(GreedAtTheWall, AToughTrollHasFourHitPointsAndRamsTheWallForThree) {
  const Ref<Troll> troll = Spawn(EnemyType::ToughTroll).As<Troll>();
  ASSERT_TRUE(troll);
  game->Frame();
  EXPECT_EQ(troll->GetComponent<Damageable>()->hitPoints(), 4);
  EXPECT_TRUE(troll->mask());
  ASSERT_TRUE(UntilTheWallIsHit(30.f));
  EXPECT_EQ(fullHealth - wall->hitPoints(), 3);
  game->Show("greed a tough troll at the wall");
  ROAD_ENDS(road);
}

// The boss comes up to the wall and bashes it for twenty-two; the trolls it vomits only scratch it.
TEST_F(GreedAtTheWall, TheBossBashesTheWallForTwentyTwo) {
  const Ref<Boss> boss = Spawn(EnemyType::Boss).As<Boss>();
  ASSERT_TRUE(boss);
  std::vector<int> bashes;  // the blows that the boss itself deals
  wall->OnReceiveDamage.Subscribe(this, [&](int damage, Ref<SceneObject> from, DamageSource) {
    if (from == boss->object()) bashes.push_back(damage);
  });
  ASSERT_TRUE(game->RunUntil([&] { return !bashes.empty(); }, 60.f))
      << "the boss is at " << boss->x() << ", the wall at " << wallX;
  EXPECT_EQ(bashes.front(), 22);
  game->Show("greed the boss at the wall");
  ROAD_ENDS(road);
}

// A crusher that charges a wall which holds is stunned for one to two seconds.
TEST_F(GreedAtTheWall, ACrusherIsStunnedByTheWallThatHolds) {
  Spawn(EnemyType::TrollWeak, 14.f);  // a crusher only comes on while there are trolls out to follow
  const Ref<Crusher> crusher = Spawn(EnemyType::Crusher).As<Crusher>();
  ASSERT_TRUE(crusher);
  ASSERT_TRUE(game->RunUntil([&] { return crusher->IsStunned; }, 40.f)) << "it is at " << crusher->x();
  EXPECT_LT(wall->hitPoints(), fullHealth);
  EXPECT_GT(wall->hitPoints(), 0) << "the wall holds";
  const float stunned = Time::time();
  game->Show("greed a crusher stunned at the wall");
  ASSERT_TRUE(game->RunUntil([&] { return !crusher->IsStunned; }, 5.f));
  EXPECT_GE(Time::time() - stunned, 1.f);
  EXPECT_LE(Time::time() - stunned, 2.05f);
  ROAD_ENDS(road);
}

// On the island the boss vomits three trolls at once at a monarch ahead of it, and no more for twenty seconds.
TEST(GreedInPlay, TheBossVomitsThreeTrollsAtMostEveryTwentySeconds) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  game->monarch()->damageable->invulnerable = true;
  game->SetCoins(40);  // so that the trolls take only coins
  game->managers()->director->AdvanceTimeTo(1.f, true);
  game->Run(2.f);
  const float camp = game->managers()->dominion->campfirePosition;
  const Ref<Boss> boss =
      EnemyBlueprint{.type = EnemyType::Boss}.Instantiate({camp + 20.f, Util::GroundY, 0.f}).As<Boss>();
  ASSERT_TRUE(boss);

  std::vector<Ref<Troll>> up;
  std::vector<float> births;
  for (const float start = Time::time(); Time::time() < start + 50.f; game->Frame()) {
    game->Teleport(boss->x() - 4.f);  // keeping a little ahead of it
    const std::vector<Ref<Troll>> now = Scenes::FindComponents<Troll>();
    for (const Ref<Troll>& troll : now)  // those that come up out of the boss, not the night's wave
      if (std::ranges::find(up, troll) == up.end() && std::abs(troll->x() - boss->x()) < 3.f)
        births.push_back(Time::time());
    up = now;
  }
  ASSERT_GE(births.size(), 6u);
  EXPECT_LT(births[2] - births[0], 1.f) << "the first three come up together";
  EXPECT_GE(births[3] - births[0], 20.f) << "the next no sooner than twenty seconds later";
  EXPECT_LT(births[5] - births[3], 1.f);
  game->Show("greed the boss vomits");
  ROAD_ENDS(road);
}

}  // namespace
