#include "enemies/units/squid.h"
#include "citizens/character.h"
#include "enemies/portals/portal.h"
#include "realm/dominion.h"
#include "units/damage_source.h"
#include "units/damageable.h"
#include "units/little_world.h"

namespace {

/// A squid over open ground near its portal, with three townsfolk to grab, well out from the camp, where it would turn
/// back.
class SquidAtLarge : public testing::Test {
 protected:
  void SetUp() override {
    Managers::Inst()->dominion->campfirePosition = -30.f;
    for (const float x : {-4.f, -3.f, -2.f})
      townsfolk.push_back(world.Spawn<Character>("Prefabs/Characters/Peasant", x));
  }

  LittleWorld world;
  Ref<Portal> portal = world.Spawn<Portal>("Prefabs/Enemies/Portal", 25.f);
  std::vector<Ref<Character>> townsfolk;
  Ref<Squid> squid = world.Spawn<Squid>("Prefabs/Enemies/Squid", 6.f, 3.f);
};

TEST_F(SquidAtLarge, OnceFullItCarriesItsVictimsIntoItsPortal) {
  ASSERT_TRUE(RunUntil([&] { return squid->victims().size() == 2; }, 60.f)) << "it fills both hands";
  const std::vector<Ref<Character>> carried = squid->victims();
  ASSERT_TRUE(RunUntil([&] { return !squid->activeInHierarchy(); }, 60.f)) << "and makes for its portal";
  EXPECT_NEAR(squid->x(), portal->x(), 2.f) << "where it goes in";
  for (const Ref<Character>& victim : carried) EXPECT_FALSE(victim && victim->activeInHierarchy()) << "with them";
  EXPECT_EQ(std::ranges::count_if(townsfolk, [](Ref<Character> one) { return one && one->activeInHierarchy(); }), 1);
}

// Killed halfway through fading into its portal, it drops its victims and plays out its death where it was: the end of
// the fade does not cut it short.
TEST_F(SquidAtLarge, KilledAsItFadesIntoItsPortalItDiesWhereItWas) {
  ASSERT_TRUE(RunUntil([&] { return squid->victims().size() == 2; }, 60.f));
  const std::vector<Ref<Character>> carried = squid->victims();
  ASSERT_NE(portal->state, Portal::State::Open);
  ASSERT_TRUE(RunUntil([&] { return portal->state == Portal::State::Open; }, 60.f)) << "the portal opens for it";
  RunSeconds(0.5f);  // of the second it takes to vanish
  const Ref<Damageable> body = squid->GetComponent<Damageable>();
  body->ReceiveDamage(body->hitPoints(), Spawn("{}"), DamageSource::Knight);
  RunSeconds(0.6f);
  EXPECT_TRUE(squid->activeInHierarchy()) << "still dying";
  for (const Ref<Character>& victim : carried) EXPECT_TRUE(victim && victim->activeInHierarchy()) << "they are let go";
}

}  // namespace
