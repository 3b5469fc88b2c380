/*
 * Strikes a target by calling HitObject directly, with no flight to wait for, and reads the harm
 * from its hit points. Each case builds its LittleWorld first, as the arrow comes from that
 * world's pools, and the world unloads the scenes when it goes.
 */
#include "units/projectiles/arrow.h"
#include "common/units/util.h"
#include "units/damageable.h"
#include "units/little_world.h"

namespace {

Ref<Damageable> Target() {
  const Ref<SceneObject> target = Spawn(R"(
extends: Prefabs/Base/Walker
layer: Enemies
components:
  Damageable: {damagedBy: [Arrow, Fire], useHitPoints: true, initialHitPoints: 10}
)");
  target->setPosition({3.f, Util::GroundY, 0.f});
  return target->GetComponent<Damageable>();
}

struct Shot {
  const char* name;
  bool perfect;
  int hitPointsLost;
};

TEST(Arrow, APlainArrowTakesOneHitPointAndAPerfectOneTwo) {
  for (const Shot& shot : {Shot{"plain", false, 1}, Shot{"perfect", true, 2}}) {
    SCOPED_TRACE(shot.name);
    LittleWorld world;
    const Ref<Damageable> target = Target();
    const Ref<Arrow> arrow = world.Spawn<Arrow>("Prefabs/Objects/Arrow", 2.f, 0.5f);
    if (shot.perfect) arrow->PerfectShot();
    arrow->HitObject(target->object(), false);
    RunFrames();
    EXPECT_EQ(target->hitPoints(), 10 - shot.hitPointsLost);
  }
}

TEST(Arrow, AFireArrowBurnsOneHitPointThreeTimesAtEqualGaps) {
  LittleWorld world;
  const Ref<Damageable> target = Target();
  const Ref<Arrow> arrow = world.Spawn<Arrow>("Prefabs/Objects/Arrow", 2.f, 0.5f);
  arrow->isFireArrow = true;
  arrow->HitObject(target->object(), false);

  std::vector<float> ticks;
  // The 12 is a reading of the clock and not a span since the hit; setting up the world has
  // already used 2 seconds. Each drop is noted in the frame it is seen, so the target should go
  // 10, 9, 8, 7.
  for (int lastHitPoints = target->hitPoints(); Time::time() < 12.f; RunFrames()) {
    if (target->hitPoints() == lastHitPoints) continue;
    EXPECT_EQ(target->hitPoints(), lastHitPoints - 1);
    lastHitPoints = target->hitPoints();
    ticks.push_back(Time::time());
  }
  // This must stop the test on failure, since the lines below index three ticks.
  ASSERT_EQ(ticks.size(), 3u);
  const float gap = ticks[1] - ticks[0];
  EXPECT_GE(gap, 1.f);
  EXPECT_LE(gap, 2.f);
  EXPECT_NEAR(ticks[2] - ticks[1], gap, 0.05f);
}

}  // namespace
