#pragma once

/// Counts game hours towards one of the clock's numbered actions.
struct DominionTimer {
  /// Starts the action's timer, or restarts the one that is running. A persistent one lives in the global record, and
  /// so outlasts the island.
  static void CreateInGameTimer(float timerLength, int eventActionId, bool shouldPersist);

  float curTime = 0.f;
  float duration = 0.f;
  bool shouldPersist = false;
  int actionId = 0;
};

namespace DominionTimerActions {
inline constexpr int DECREMENT_CLIFF_PORTAL_STAT_ID = 100;
inline constexpr int RESET_SAIL_AWAY_STAT_ID = 101;
}  // namespace DominionTimerActions

namespace DominionTimerDuration {
inline constexpr float RESET_SAIL_AWAY_STAT_DURATION = 240.f;
}
