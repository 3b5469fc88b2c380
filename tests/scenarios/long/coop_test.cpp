#include <sys/wait.h>
#include <unistd.h>

#include "common/scene/managers.h"
#include "common/units/util.h"
#include "monarch/player.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "support/scenario.h"

namespace {

constexpr uint16_t SessionPort = 37391;

Playtest::Options SteadyIn(const std::string& folder) {
  Playtest::Options options;
  options.game = Scenario::InTestHome({.seed = 1, .biome = 0});
  options.game.home = TestFolder() + "/" + folder;
  options.player = "steady";
  options.days = 0.2f;
  return options;
}

// A host and a client on this machine. The client moves its own monarch, who must stand on the island's ground
// like the host's and not sink through it, sending ever lower heights that no longer fit the wire.
TEST(CoopSession, TheClientsMonarchRidesOnTheGround) {
  const pid_t host = fork();
  ASSERT_NE(host, -1);
  if (host == 0) {
    Playtest::Options options = SteadyIn("host");
    options.hostPort = SessionPort;
    _exit(Playtest(options).Run().faults == 0 ? 0 : 1);
  }

  sleep(3);  // the host listens once its island is built
  Road road;
  Playtest::Options options = SteadyIn("client");
  options.joinAddress = Format("127.0.0.1:{0}", SessionPort);
  Playtest client(options);
  client.Run();
  const Ref<Player> mine = Managers::Inst()->dominion->playerTwo;
  const float height = mine->y();
  int status = 0;
  waitpid(host, &status, 0);
  ROAD_SKIPS_IF_BLOCKED(road);

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the host logged a fault";
  EXPECT_NEAR(height, Util::GroundY, 0.1f);
  int overflows = 0;
  for (const Log::Entry& entry : road.entries()) {
    overflows += entry.message.find("Value being downcast is out of range!") != std::string::npos;
  }
  EXPECT_EQ(overflows, 0);
  ROAD_ENDS(road);
}

}  // namespace
