/*
 * Checks which stretches of ground count as blocked for a walking unit. The fixture defines small
 * area templates, spawns them at chosen positions, and asks the block manager of the little world
 * whether a path from one x to another meets one of them. The areas register themselves when
 * spawned, so the tests call the manager's registration directly only to try a duplicate.
 */
#include "citizens/move_block_manager.h"
#include "citizens/avoid_move_area.h"
#include "units/little_world.h"

namespace {

/// Stretches that units must not walk into, each centred on where it is put.
class BlockedAreas : public testing::Test {
 protected:
  void SetUp() override {
    Content::Define("Tests/AvoidHalf",
                    "{components: {AvoidMoveArea: {minAvoidArea: [-0.5, 0], maxAvoidArea: [0.5, 0]}}}");
    // The bounds are given the wrong way round, 1 before -1, yet the area must still cover one
    // unit to either side: put at 3 it blocks 2 to 4.
    Content::Define("Tests/AvoidOne", "{components: {AvoidMoveArea: {minAvoidArea: [1, 0], maxAvoidArea: [-1, 0]}}}");
    Content::Define("Tests/AvoidWide",
                    "{components: {AvoidMoveArea: {minAvoidArea: [-1.25, 0], maxAvoidArea: [1.25, 0]}}}");
    Content::Define("Tests/AvoidNil", "{components: {AvoidMoveArea: {}}}");
  }
  Ref<AvoidMoveArea> Area(std::string_view name, float x) {
    return world.Spawn<AvoidMoveArea>(Format("Tests/Avoid{0}", name), x);
  }
  Ref<MoveBlockManager> blockers() const { return Managers::Inst()->moveBlockers; }

  LittleWorld world;
};

TEST_F(BlockedAreas, PathsAreSampledAtTheNarrowestWidthBoundsIncluded) {
  EXPECT_FALSE(blockers()->IsPathBlocked(-100.f, 100.f)) << "no area, nothing blocked";
  Area("One", 3.f);     // 2 to 4
  Area("Half", 10.5f);  // 10 to 11
  // Direction must not matter, a path of no length still tests its one point, and touching an edge
  // blocks: 1 to 2 meets the area that begins at 2, while 4.01 to 9.99 fits between both.
  const struct {
    float start, end;
    bool blocked;
  } paths[] = {{0.f, 12.f, true},     {12.f, 0.f, true}, {5.f, 9.f, false},    {4.f, 4.f, true},
               {4.01f, 9.99f, false}, {1.f, 2.f, true},  {11.01f, 20.f, false}};
  for (const auto& path : paths) {
    EXPECT_EQ(blockers()->IsPathBlocked(path.start, path.end), path.blocked) << path.start << " to " << path.end;
  }
}

// A unit looks a little ahead of itself: a wide area beyond that short stretch does not stop it.
TEST_F(BlockedAreas, AWideAreaBlocksOnlyThePathsThatReachIt) {
  Area("Wide", 11.25f);  // 10 to 12.5
  EXPECT_FALSE(blockers()->IsPathBlocked(7.6f, 7.7f));
  EXPECT_FALSE(blockers()->IsPathBlocked(9.8f, 9.9f));
  // Only the end of this path, 10.05, lies inside, so testing the start alone would miss it.
  EXPECT_TRUE(blockers()->IsPathBlocked(9.95f, 10.05f));
  EXPECT_TRUE(blockers()->IsPathBlocked(7.f, 15.f));
}

TEST_F(BlockedAreas, RegistrationFollowsTheAreaAndANilWidthDoesNotStallTheSampling) {
  const Ref<AvoidMoveArea> narrow = Area("Half", 3.f);  // 2.5 to 3.5
  // With no bounds set the area is the single point 20, and its width of zero must not become the
  // sampling step, which would never advance.
  Area("Nil", 20.f);
  EXPECT_FALSE(blockers()->IsPathBlocked(4.f, 19.9f));
  EXPECT_TRUE(blockers()->IsPathBlocked(4.f, 20.f));

  // This is a repeat, so one deregistration on disabling must be enough to clear the area.
  blockers()->RegisterAvoidArea(narrow);
  narrow->object()->SetActive(false);
  EXPECT_FALSE(blockers()->IsPathBlocked(0.f, 4.f)) << "registered once, so gone once disabled";
  narrow->object()->SetActive(true);
  narrow->setX(6.f);
  // Moved to 6, the area covers 5.5 to 6.5, which holds the path's start at 6.4.
  EXPECT_TRUE(blockers()->IsPathBlocked(6.4f, 7.f)) << "the area moves with its object";
}

}  // namespace
