/*
 * Checks the launch velocity that BestShot picks for one bow and one shooting point while the
 * scene changes: open ground, a wall halfway, a target straight overhead, then one far too high.
 * The steps share one world and run in order, so the wall raised for the second shot still stands
 * for the last two.
 */
#include "soldiers/archery.h"
#include "buildings/construction/workable_building.h"
#include "common/units/util.h"
#include "units/little_world.h"
#include "units/projectiles/arrow.h"

namespace {

Archery::Bow ArchersBow() {
  return {Content::Load<SceneObject>("Prefabs/Objects/Arrow")->GetComponent<Arrow>(), 11.f, 0.f, 0.f, 0.f};
}

TEST(Archery, TheArcGoesHighWhenAWallBlocksTheLowOne) {
  LittleWorld world;
  const Ref<SceneObject> target = Spawn("{extends: Prefabs/Base/Walker, layer: Enemies}");
  target->setPosition({9.f, Util::GroundY, 0.f});
  RunFrames(2);
  const Vector2 from(0.f, Util::GroundY + 0.6f);
  const Vector2 open = Archery::BestShot(ArchersBow(), target, from);
  // With x above y the launch is flatter than 45 degrees, with y above x steeper; that tells the
  // two arcs apart.
  EXPECT_GT(open.x, open.y) << "over open ground the flat arc";
  EXPECT_NEAR(glm::length(open), 11.f, 0.01f);

  const Ref<SceneObject> wall = world.Spawn("Prefabs/Buildings and Interactive/Wall3", 4.5f);
  RunFrames(2);
  wall->GetComponentInChildren<WorkableBuilding>(true)->CompleteConstruction();
  RunFrames(2);
  const Vector2 blocked = Archery::BestShot(ArchersBow(), target, from);
  EXPECT_GT(blocked.y, blocked.x) << "with a wall between, the high one";
  EXPECT_GT(blocked.x, 0.f);

  // The horizontal distance is now 0, so a division by it would show here as infinity or NaN.
  target->setPosition({0.f, Util::GroundY + 3.f, 0.f});
  const Vector2 above = Archery::BestShot(ArchersBow(), target, from);
  EXPECT_TRUE(std::isfinite(above.x) && std::isfinite(above.y)) << "a target straight above is aimed at too";

  target->setPosition({0.f, Util::GroundY + 60.f, 0.f});
  const Vector2 outOfReach = Archery::BestShot(ArchersBow(), target, from);
  EXPECT_LT(outOfReach.x, 0.f) << "out of reach straight above, the fallback leans left";
  EXPECT_NEAR(outOfReach.x, -outOfReach.y, 0.01f) << "at 45 degrees";
}

}  // namespace
