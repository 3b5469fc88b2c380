#pragma once

#include "citizens/habits/tool_search.h"
#include "common/units/ranges.h"
#include "routine/handles.h"

class Mover;

/// One attempt at fetching the tool that a citizen has claimed. The tool itself is taken on contact.
struct ToolErrand {
  enum class Outcome { Arrived, TryAgain, NoTool };

  /// Runs for the tool; or, when it lies outside the walls by night, waits a while behind the wall.
  Routine::Steps Run(ToolSearch& search, std::function<ToolSearch::Wish()> wish, Outcome& outcome) const;

  Mover& mover;
  float walkSpeed;
  float runSpeed;
  FloatRange depthBehindWall;
  FloatRange pauseWhenLost;  ///< Seconds before it looks for another tool.

 private:
  Routine::Steps WaitForDay(float toolX) const;
};
