#include "units/damageable.h"

#include <limits>

#include "units/damage_source.h"
#include "units/little_world.h"

namespace {

// A record's hit points say dead only when they are exactly none; a unit saved below that is not counted dead.
TEST(Damageable, ARecordIsDeadOnlyAtNoHitPointsAtAll) {
  LittleWorld world;
  const Ref<Damageable> damageable =
      Spawn("{components: {Damageable: {useHitPoints: true, initialHitPoints: 5, damagedBy: [Troll]}}}")
          ->GetComponent<Damageable>();
  for (const auto& [hitPoints, dead] : {std::pair{0, true}, {-3, false}, {5, false}}) {
    damageable->ApplyData(DamageableData{hitPoints, false});
    EXPECT_EQ(damageable->isDead, dead) << hitPoints;
    EXPECT_EQ(damageable->hitPoints(), hitPoints);
  }
}

// An island left alone wears its buildings down by the share of decay it records; a share that is no number at all,
// as a damaged file gives, wears nothing down.
TEST(Damageable, DecaysByTheRecordedShareAndNotAtAllByOneThatIsNoNumber) {
  LittleWorld world;
  const Ref<Damageable> damageable =
      Spawn("{components: {Damageable: {useHitPoints: true, initialHitPoints: 10, damagedBy: [Troll]}}}")
          ->GetComponent<Damageable>();
  constexpr double Infinite = std::numeric_limits<double>::infinity();
  for (const double share : {0.0, std::numeric_limits<double>::quiet_NaN(), Infinite, -Infinite}) {
    damageable->ApplyDecay(share);
    EXPECT_EQ(damageable->hitPoints(), 10) << "share " << share;
  }
  damageable->ApplyDecay(0.25);
  EXPECT_EQ(damageable->hitPoints(), 8) << "the ceiling of 7.5";
}

// A blow or a burning that reaches an object out of play (a troll gone back to the pool, say, whose archer's arrow was
// still on its way) does nothing to it.
TEST(Damageable, NothingHurtsAnObjectOutOfPlay) {
  for (const bool burning : {false, true}) {
    LittleWorld world;
    const Ref<Damageable> body =
        Spawn("{components: {Damageable: {useHitPoints: true, initialHitPoints: 5, damagedBy: [Troll]}}}")
            ->GetComponent<Damageable>();
    const Ref<SceneObject> troll = Spawn("{}");
    RunFrames(1);
    body->object()->SetActive(false);
    const LogCapture log;
    if (burning) {
      body->ApplyDelayedDamage(0.1f, 0.f, 1, 5, troll, DamageSource::Troll, false);
    } else {
      body->ReceiveDamage(5, troll, DamageSource::Troll);
    }
    RunSeconds(1.f);
    EXPECT_EQ(body->hitPoints(), 5) << (burning ? "burning" : "a blow");
    EXPECT_FALSE(body->isDead);
    EXPECT_FALSE(log.Contains("could not be started")) << "no burning is set going on it";
  }
}

}  // namespace
