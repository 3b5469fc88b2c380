#include "units/damageable.h"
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

}  // namespace
