#include "enemies/units/squid.h"
#include "citizens/character.h"
#include "enemies/portals/portal.h"
#include "realm/dominion.h"
#include "units/little_world.h"

namespace {

TEST(Squid, OnceFullItCarriesItsVictimsIntoItsPortal) {
  LittleWorld world;
  const Ref<Portal> portal = world.Spawn<Portal>("Prefabs/Enemies/Portal", 25.f);
  // Well out from the camp, where it would turn back.
  Managers::Inst()->dominion->campfirePosition = -30.f;
  std::vector<Ref<Character>> townsfolk;
  for (const float x : {-4.f, -3.f, -2.f}) townsfolk.push_back(world.Spawn<Character>("Prefabs/Characters/Peasant", x));
  const Ref<Squid> squid = world.Spawn<Squid>("Prefabs/Enemies/Squid", 6.f, 3.f);

  ASSERT_TRUE(RunUntil([&] { return squid->victims().size() == 2; }, 60.f)) << "it fills both hands";
  const std::vector<Ref<Character>> carried = squid->victims();
  ASSERT_TRUE(RunUntil([&] { return !squid->activeInHierarchy(); }, 60.f)) << "and makes for its portal";
  EXPECT_NEAR(squid->x(), portal->x(), 2.f) << "where it goes in";
  for (const Ref<Character>& victim : carried) EXPECT_FALSE(victim && victim->activeInHierarchy()) << "with them";
  EXPECT_EQ(std::ranges::count_if(townsfolk, [](Ref<Character> one) { return one && one->activeInHierarchy(); }), 1);
}

}  // namespace
