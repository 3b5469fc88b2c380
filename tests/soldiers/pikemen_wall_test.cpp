/*
 * Raises a wall at 12 and puts four pikemen to the left of it. Night is then declared, and the
 * test polls their distances from the wall until they form ranks. Setting the hour to noon
 * afterwards has to send all four fishing. The wall is completed before nightfall because that is
 * what moves the border.
 */
#include "buildings/construction/workable_building.h"
#include "buildings/walls/wall.h"
#include "economy/border/payable_border.h"
#include "realm/dominion.h"
#include "soldiers/pikeman.h"
#include "units/little_world.h"

namespace {

TEST(PikemenAtTheWall, FourStandInRanksInsideTheWallAtNightAndFishByDay) {
  LittleWorld world;
  // A wall moves the border, which the realm marks with a banner.
  Managers::Inst()->dominion->borderPrefab =
      Content::Load<SceneObject>("Prefabs/Buildings and Interactive/Border")->GetComponent<PayableBorder>();
  const Ref<SceneObject> wall = world.Spawn("Prefabs/Buildings and Interactive/Wall1", 12.f);
  RunFrames(2);
  wall->GetComponentInChildren<WorkableBuilding>(true)->CompleteConstruction();
  std::vector<Ref<Pikeman>> pikemen;
  for (const float x : {2.f, 4.f, 6.f, 8.f}) pikemen.push_back(world.Spawn<Pikeman>("Prefabs/Characters/Pikeman", x));
  RunSeconds(1.f);

  Dominion& realm = *Managers::Inst()->dominion;
  realm.BecomeUnsafe();
  const float wallX = wall->x();
  const auto depths = [&] {
    std::vector<float> inside;
    // Positive inside the wall, which lies to the right of them; a pikeman beyond it gives a
    // negative depth and matches no rank.
    for (const Ref<Pikeman>& pikeman : pikemen) inside.push_back(wallX - pikeman->x());
    // Sorted, since it does not matter which pikeman takes which rank.
    std::ranges::sort(inside);
    return inside;
  };
  const bool ranked = RunUntil(
      [&] {
        const std::vector<float> inside = depths();
        for (size_t rank = 0; rank < inside.size(); ++rank) {
          // The ranks lie 0.4, 0.7, 1.0 and 1.3 deep. With 0.1 of slack their ranges do not
          // overlap, so two pikemen on one spot cannot pass for two ranks.
          if (std::abs(inside[rank] - (0.4f + 0.3f * float(rank))) > 0.1f) return false;
        }
        return true;
      },
      30.f);
  // Measured again after the wait, so that a failure reports where they ended up.
  const std::vector<float> inside = depths();
  EXPECT_TRUE(ranked) << "they stand " << inside[0] << ", " << inside[1] << ", " << inside[2] << " and " << inside[3]
                      << " inside the wall";

  LittleWorld::SetHour(12.f);
  EXPECT_TRUE(RunUntil(
      [&] {
        return std::ranges::all_of(pikemen,
                                   [](const Ref<Pikeman>& one) { return one->state() == Pikeman::State::Fishing; });
      },
      10.f))
      << "by day they go fishing";
}

}  // namespace
