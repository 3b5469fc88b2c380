#include "common/scene/managers.h"
#include "common/units/util.h"
#include "monarch/player.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "scenarios/long/coop_session.h"

namespace {

constexpr uint16_t SessionPort = 37391;

Playtest::Options SteadyIn(const std::string& folder) { return CoopPeer(folder, "steady", 1, 0.2f); }

// A host and a client on this machine. The client moves its own monarch, who must stand on the island's ground
// like the host's and not sink through it, sending ever lower heights that no longer fit the wire.
TEST(CoopSession, TheClientsMonarchRidesOnTheGround) {
  CoopSession coop(SessionPort, {.options = SteadyIn("host")});
  float height = 0.f;
  coop.Join(SteadyIn("client"), {}, [&] { height = Managers::Inst()->dominion->playerTwo->y(); });
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  EXPECT_NEAR(height, Util::GroundY, 0.1f);
  int overflows = 0;
  for (const Log::Entry& entry : coop.road.entries()) {
    overflows += entry.message.find("Value being downcast is out of range!") != std::string::npos;
  }
  EXPECT_EQ(overflows, 0);
  ROAD_ENDS(coop.road);
}

}  // namespace
