#pragma once

#include "support/scenario.h"

/// Skips to the morning of island day `day` a day a frame, as the developers' overlay does: the nights between send no
/// waves. A crown reached on the way is shown, and this returns once its panel has closed.
[[nodiscard]] ::testing::AssertionResult SkipToDay(Scenario& game, int day);
