#include "soldiers/archer.h"
#include "common/units/util.h"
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

}  // namespace
