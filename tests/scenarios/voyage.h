#pragma once

#include "support/scenario.h"

/// The shortest way off the first shore: a monarch who has played before, the gate on the wreck's side fallen, the
/// wreck and the wharf built, the boat pushed to the pier and paid to sail. The player presses on through the boat's
/// leaving, and this returns once the map is open.
[[nodiscard]] ::testing::AssertionResult SailToTheMap(Scenario& game);
