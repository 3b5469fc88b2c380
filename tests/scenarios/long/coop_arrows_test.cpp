/*
 * Plays a host with a crowd of 40 and a client that joins it, and checks on the client's side that
 * arrows were seen flying. The client's hook leaves its result in a variable that the test reads
 * once the session is over.
 */
#include "playtest/playtest.h"
#include "scenarios/long/coop_session.h"
#include "units/projectiles/arrow.h"

namespace {

constexpr uint16_t SessionPort = 37393;

Playtest::Options SteadyIn(const std::string& folder) { return CoopPeer(folder, "steady", 2, 0.4f); }

int arrowsInFlight = 0;
void CountArrows() {
  const auto flying = std::ranges::count_if(Scenes::FindComponents<Arrow>(),
                                            [](const Ref<Arrow>& arrow) { return arrow->isActiveAndEnabled(); });
  // Keeps the highest count, since arrows seen earlier may be gone by the end.
  arrowsInFlight = std::max(arrowsInFlight, static_cast<int>(flying));
}

// The host's archers shoot at a crowd of enemies; the client sees the arrows fly.
TEST(CoopArrows, TheClientSeesTheHostsArrowsFly) {
  Playtest::Options hostOptions = SteadyIn("host");
  hostOptions.crowd = 40;
  CoopSession coop(SessionPort, {.options = hostOptions});
  coop.Join(SteadyIn("client"), &CountArrows);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  EXPECT_GT(arrowsInFlight, 0) << "no arrow reached the client";
  ROAD_ENDS(coop.road);
}

}  // namespace
