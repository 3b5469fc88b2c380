/*
 * Takes a citizen through a single try at reaching its claimed tool and reports how that went. Run
 * either chases the tool or, through WaitForDay, holds back behind the wall. The caller reads the
 * outcome afterwards and runs it again on TryAgain.
 */
#include "citizens/habits/tool_errand.h"

#include "citizens/habits/bearings.h"
#include "common/units/mover.h"
#include "realm/dominion.h"
#include "routine/routine.h"
#include "units/droppables/droppable.h"

using Bearings::Realm;

namespace {

constexpr float kPatienceSeconds = 4.f;
constexpr float kChangeOfMindSeconds = 0.2f;

}  // namespace

Routine::Steps ToolErrand::Run(ToolSearch& search, std::function<ToolSearch::Wish()> wish, Outcome& outcome) const {
  const Ref<Droppable> tool = search.target();
  // Set before the first wait, so the paths that end early or find a new tool need not touch it:
  // TryAgain stands unless something below overrules it.
  outcome = tool ? Outcome::TryAgain : Outcome::NoTool;
  if (!tool) co_return;
  if (!Realm().isSafe() && !Realm().IsWithinWalls(tool->x())) {
    co_yield WaitForDay(tool->x());
    co_return;
  }

  // The run also breaks off when the tool is lost or the search has switched to another, so he
  // does not finish a pointless trip.
  co_yield mover.SetGoal(tool->x(), runSpeed) | [&] { return !search.HasTarget() || search.target() != tool; };
  if (!search.HasTarget()) {
    co_yield Wait::For().Seconds(pauseWhenLost.Random());
    if (!search.Claim(mover.object(), wish())) outcome = Outcome::NoTool;
  } else if (search.target() != tool) {
    co_yield Wait::For().Seconds(kChangeOfMindSeconds);
  } else {
    outcome = Outcome::Arrived;
  }
}

Routine::Steps ToolErrand::WaitForDay(float toolX) const {
  if (Bearings::IsBeyondWalls(toolX)) {
    const Side side = toolX > Bearings::WallX(Side::Right) ? Side::Right : Side::Left;
    // He runs while outside the walls himself, and walks if already inside.
    const float speed = Bearings::IsBeyondWalls(mover.x()) ? runSpeed : walkSpeed;
    // A depth with equal ends is a place, not a draw.
    const float depth = depthBehindWall.min == depthBehindWall.max ? depthBehindWall.min : depthBehindWall.Random();
    // Subtracting along the side's sign leads inwards on both sides: at depth 2, walls at 40 and
    // -40 give 38 and -38.
    co_yield mover.SetGoal(Bearings::WallX(side) - depth * Sign(side), speed);
  }
  co_yield Wait::Until().True(Realm().iIsSafe()) | Wait::For().Seconds(kPatienceSeconds);
}
