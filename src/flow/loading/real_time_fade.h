#pragma once

#include "routine/routine.h"

/// Calls `show` once a frame with a share that runs from 0 to exactly 1 in `seconds` of real time.
inline Routine::Steps OverRealSeconds(float seconds, std::function<void(float)> show) {
  for (float elapsed = 0.f; elapsed < seconds; elapsed += Time::realDeltaTime()) {
    show(elapsed / seconds);
    co_yield Wait::ForUpdate;
  }
  show(1.f);
}
