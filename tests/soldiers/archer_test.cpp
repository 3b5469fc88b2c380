#include "soldiers/archer.h"
#include "common/units/util.h"
#include "engine/animation/animator.h"
#include "realm/dominion.h"
#include "soldiers/formation.h"
#include "soldiers/knight.h"
#include "soldiers/npc_shield_user.h"
#include "units/damageable.h"
#include "units/little_world.h"

namespace {

/// Something of the enemy's that stands still and takes arrows.
Ref<Damageable> Target(float x, int hitPoints) {
  const Ref<SceneObject> target = Spawn(Format(R"(
extends: Prefabs/Base/Walker
layer: Enemies
components:
  Damageable: {{damagedBy: [Arrow], useHitPoints: true, initialHitPoints: {0}}}
)",
                                               hitPoints));
  target->setPosition({x, Util::GroundY, 0.f});
  return target->GetComponent<Damageable>();
}

TEST(Archer, ShootsWhatComesWithinRangeUntilItFalls) {
  LittleWorld world;
  const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer", 0.f);
  const Ref<Damageable> target = Target(7.f, 3);

  ASSERT_TRUE(RunUntil([&] { return target->isDead; }, 20.f));
  EXPECT_LT(std::abs(archer->x()), 2.f) << "He shoots from where he stands";
}

TEST(Archer, DoesNotShootBeyondHisRange) {
  LittleWorld world;
  world.Spawn<Archer>("Prefabs/Characters/Archer", 0.f);
  const Ref<Damageable> target = Target(14.f, 1);

  RunSeconds(6.f);
  EXPECT_FALSE(target->isDead);
  EXPECT_EQ(target->hitPoints(), 1);
}

// Within the walls he stands his ground; on the wall's own x he is outside them.
TEST(Archer, FleesANearEnemyOnlyOutsideTheWalls) {
  for (const float inside : {0.f, 0.5f}) {
    LittleWorld world;
    constexpr float wall = 10.f;
    Managers::Inst()->dominion->border = {-wall, wall};
    const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer", wall - inside);
    RunFrames(2);
    archer->SetGuardSide(Side::Right, 0);
    archer->setX(wall - inside);
    Target(wall - inside + 2.f, 50);
    const bool fled = RunUntil(
        [&] {
          archer->setX(wall - inside);  // kept on his spot while his eye finds the enemy
          return archer->state() == Archer::State::Flee;
        },
        1.5f);
    EXPECT_EQ(fled, inside == 0.f) << inside << " inside the wall";
  }
}

// A knight's new archer joins the shield wall that the knight stands in, with his shield up like the rest.
TEST(Archer, GivenToAKnightInAShieldWallHeRaisesHisShield) {
  LittleWorld world;
  const Ref<Formation> wall = Spawn("extends: Prefabs/Formations/PassiveShieldWall")->GetComponent<Formation>();
  wall->SetSide(Side::Right);
  wall->shieldWallTargetPos = -100.f;  // it stays where it formed
  const Ref<Knight> knight = world.Spawn<Knight>("Prefabs/Characters/Knight", 0.f);
  const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer_frostreach", 1.f);
  RunFrames(2);
  knight->side = Side::Right;
  ASSERT_TRUE(knight->TryRecruit(wall));
  archer->GetComponent<NpcShieldUser>()->SetShieldEnabled(true);

  archer->SetKnight(knight);
  ASSERT_EQ(archer->GetFormation(), wall);
  const Ref<Animator> animator = archer->GetComponent<Animator>();
  EXPECT_TRUE(animator->GetBool(Animator::StringToHash("UseShield")));
  EXPECT_FALSE(animator->GetBool(Animator::StringToHash("UseSpear")));
}

}  // namespace
