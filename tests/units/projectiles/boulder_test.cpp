#include "units/projectiles/boulder.h"
#include "common/units/util.h"
#include "engine/physics/rigidbody.h"
#include "units/little_world.h"

namespace {

struct Flight {
  int bounces = 0;
  bool stuck = false, broken = false;
};

// Throws a boulder from its pool, high over flat ground, and watches it until it lies still or is gone.
Flight Throw(LittleWorld& world, Ref<SceneObject> thrower) {
  const Ref<Boulder> boulder = world.Spawn<Boulder>("Prefabs/Objects/CatapultBoulder", 0.f, 3.f);
  boulder->Launch({4.f, 2.f}, thrower);
  Flight flight;
  float lastVy = 0.f;
  (void)RunUntil(
      [&] {
        if (!boulder->activeInHierarchy()) return flight.broken = true;
        if (boulder->isStuck()) return flight.stuck = true;
        const float vy = boulder->rigidbody()->velocity().y;
        if (lastVy < -0.5f && vy > 0.f) ++flight.bounces;
        lastVy = vy;
        return false;
      },
      20.f);
  if (flight.stuck) EXPECT_FLOAT_EQ(boulder->y(), 0.9375f);
  return flight;
}

TEST(Boulder, OneFromACatapultBouncesThriceThenSticksOrBreaksAndAnEnemysBreaksAtOnce) {
  LittleWorld world;
  const Ref<SceneObject> catapult = world.Spawn("Prefabs/Buildings and Interactive/Catapult", -30.f);
  RunFrames(2);
  int stuck = 0, broken = 0;
  for (int shot = 0; shot < 8; ++shot) {
    SCOPED_TRACE(Format("shot {0}", shot));
    const Flight flight = Throw(world, catapult);
    EXPECT_EQ(flight.bounces, 3);
    EXPECT_TRUE(flight.stuck || flight.broken);
    stuck += flight.stuck;
    broken += flight.broken;
  }
  EXPECT_GT(stuck, 0) << "some stay lying";
  EXPECT_GT(broken, 0) << "and some break";

  const Flight enemys = Throw(world, Spawn("{name: Boss}"));
  EXPECT_EQ(enemys.bounces, 0);
  EXPECT_TRUE(enemys.broken);
}

}  // namespace
