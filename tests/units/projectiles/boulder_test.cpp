#include "units/projectiles/boulder.h"
#include "common/units/util.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_pool.h"
#include "units/damageable.h"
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

/// Five folk in a file across a boulder's flight from x 0, 3 up, thrown at (4, 2): it passes them all before it comes
/// down at about 3.5. The last of them is huge when asked.
std::vector<Ref<Damageable>> FileOfFive(bool lastIsHuge = false) {
  std::vector<Ref<Damageable>> file;
  for (int index = 0; index < 5; ++index) {
    const Ref<SceneObject> folk = Spawn(Format(R"(
layer: Citizens
components:
  Rigidbody: {{isKinematic: true}}
  BoxCollider: {{isTrigger: true, size: [0.2, 4], offset: [0, 2]}}
  Damageable: {{damagedBy: [BoulderEnemy, BoulderFriendly], useHitPoints: true, initialHitPoints: 10, surface: {0}}}
)",
                                               lastIsHuge && index == 4 ? "Huge" : "Generic"));
    folk->setPosition({2.f + 0.3f * float(index), Util::GroundY, 0.f});
    file.push_back(folk->GetComponent<Damageable>());
  }
  RunFrames(2);
  return file;
}

int Hurt(const std::vector<Ref<Damageable>>& file) {
  return int(std::ranges::count_if(file, [](Ref<Damageable> folk) { return folk->hitPoints() < 10; }));
}

// Thrown by the boss, a boulder hurts the first that it meets up to its template's limit; from a catapult it hurts all
// of them. The boss's bursts into shards with a crash where it comes down.
TEST(Boulder, ThrownByTheBossItHurtsTheFirstFewInItsWayAndBurstsWithACrash) {
  struct Case {
    const char* thrower;
    int hurt;
  };
  for (const Case& c : {Case{"Prefabs/Buildings and Interactive/Catapult", 5}, Case{"", 3}}) {
    SCOPED_TRACE(c.thrower);
    LittleWorld world;
    Spawn("{name: Ears, position: [3, 1, 0], components: {AudioListener: {}}}");
    const Ref<SceneObject> thrower = *c.thrower ? world.Spawn(c.thrower, -30.f) : Spawn("{name: Boss}");
    const std::vector<Ref<Damageable>> file = FileOfFive();
    const Ref<Boulder> boulder = world.Spawn<Boulder>("Prefabs/Objects/CatapultBoulder", 0.f, 3.f);
    const int crashes = AudioPool::GetPlayCount(boulder->explosionSound);
    boulder->Launch({4.f, 2.f}, thrower);
    RunSeconds(1.f);
    EXPECT_EQ(Hurt(file), c.hurt);
    EXPECT_EQ(file.front()->hitPoints(), 10 - boulder->hitDamage) << "the first in its way is hurt";
    if (*c.thrower) continue;  // a catapult's skips on
    EXPECT_FALSE(boulder->activeInHierarchy()) << "it burst where it came down";
    EXPECT_EQ(AudioPool::GetPlayCount(boulder->explosionSound), crashes + 1);
    EXPECT_GE(LittleWorld::Count<ParticleSystem>(), 1) << "in shards";
  }
}

// Something huge in its way breaks it there, even when it has hurt as many as it may.
TEST(Boulder, ThrownByTheBossItBreaksOnSomethingHugePastItsLimit) {
  LittleWorld world;
  const std::vector<Ref<Damageable>> file = FileOfFive(true);
  const Ref<Boulder> boulder = world.Spawn<Boulder>("Prefabs/Objects/CatapultBoulder", 0.f, 3.f);
  boulder->Launch({4.f, 2.f}, Spawn("{name: Boss}"));
  float last = boulder->x();
  ASSERT_TRUE(RunUntil(
      [&] {
        if (!boulder->activeInHierarchy()) return true;
        last = boulder->x();
        return false;
      },
      2.f));
  EXPECT_EQ(Hurt(file), 3);
  EXPECT_LT(last, 3.2f) << "it broke on the huge one, short of the ground";
}

}  // namespace
