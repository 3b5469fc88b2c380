#include "engine/render/mesh_renderer.h"
#include "presentation/weather/thunderstorm_flash.h"
#include "units/damageable.h"
#include "units/little_world.h"

namespace {

// A bolt burns at most three of the foes within half a unit of it, for 5 each.
TEST(Lightning, ADamagingStrikeHurtsAtMostThreeFoesWithinHalfAUnit) {
  LittleWorld world;
  std::vector<Ref<Damageable>> near, far;
  for (const float x : {-0.3f, -0.15f, 0.f, 0.15f, 0.3f}) {
    near.push_back(world.Spawn<Damageable>("Prefabs/Enemies/Troll", 30.f + x));
  }
  far.push_back(world.Spawn<Damageable>("Prefabs/Enemies/Troll", 31.2f));
  for (const Ref<Damageable>& troll : near) troll->setHitPoints(20);
  far.front()->setHitPoints(20);

  world.Spawn("Prefabs/Weather/LightningStrike", 30.f);
  RunSeconds(3.f);
  int struck = 0;
  for (const Ref<Damageable>& troll : near) {
    EXPECT_TRUE(troll->hitPoints() == 20 || troll->hitPoints() == 15) << troll->hitPoints();
    struck += troll->hitPoints() == 15;
  }
  EXPECT_EQ(struck, 3);
  EXPECT_EQ(far.front()->hitPoints(), 20) << "Further than half a unit, it is spared";
}

// A strike's flashes light the quad from the first to the last, and its end puts it out. Strikes that overlap share the
// quad, so the end of one that started earlier puts it out under a later one that still has a flash to come.
TEST(Lightning, AStrikeLightsTheQuadOnceAndItsEndPutsItOut) {
  LittleWorld world;
  const Ref<ThunderstormFlash> flash =
      Spawn(
          "{name: Flash, components: {MeshRenderer: {material: Materials/StormFlash, enabled: false}, "
          "ThunderstormFlash: {}}}")
          ->GetComponent<ThunderstormFlash>();
  const Ref<MeshRenderer> quad = flash->GetComponent<MeshRenderer>();
  flash->Initialize(0.6f, 0.1f, 0.1f, 0.25f);

  flash->Flash(1);  // over at 0.45 s
  EXPECT_TRUE(quad->enabled());
  RunSeconds(0.1f);
  flash->Flash(2);  // flashes from 0.1 s and from 0.55 s, over at 1 s
  RunSeconds(0.5f);
  EXPECT_FALSE(quad->enabled()) << "the first strike's end put it out";
  RunSeconds(0.6f);
  EXPECT_FALSE(quad->enabled());
}

}  // namespace
