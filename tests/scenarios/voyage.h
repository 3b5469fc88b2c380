#pragma once

#include "support/scenario.h"

class Boat;

/// The shortest way to a boat at the first shore's pier: a monarch who has played before, the gate on the wreck's side
/// fallen, the wreck and the wharf built and the boat pushed to the pier, with 20 coins left to pay for sailing. None,
/// with the failure noted, when the way is blocked.
Ref<Boat> MoorTheBoat(Scenario& game);

/// The boat moored and paid to sail; the player presses on through its leaving, and this returns once the map is open.
[[nodiscard]] ::testing::AssertionResult SailToTheMap(Scenario& game);
