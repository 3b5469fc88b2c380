#include <sys/wait.h>
#include <unistd.h>

#include "playtest/playtest.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/projectiles/arrow.h"

namespace {

constexpr uint16_t SessionPort = 37393;

Playtest::Options SteadyIn(const std::string& folder) {
  Playtest::Options options;
  options.game = Scenario::InTestHome({.seed = 2, .biome = 0});
  options.game.home = TestFolder() + "/" + folder;
  options.player = "steady";
  options.days = 0.4f;
  return options;
}

int arrowsInFlight = 0;
void CountArrows() {
  const auto flying = std::ranges::count_if(Scenes::FindComponents<Arrow>(),
                                            [](const Ref<Arrow>& arrow) { return arrow->isActiveAndEnabled(); });
  arrowsInFlight = std::max(arrowsInFlight, static_cast<int>(flying));
}

// The host's archers shoot at a crowd of enemies; the client sees the arrows fly.
TEST(CoopArrows, TheClientSeesTheHostsArrowsFly) {
  const pid_t host = fork();
  ASSERT_NE(host, -1);
  if (host == 0) {
    Playtest::Options options = SteadyIn("host");
    options.hostPort = SessionPort;
    options.crowd = 40;
    _exit(Playtest(options).Run().faults == 0 ? 0 : 1);
  }

  sleep(3);  // the host listens once its island is built
  Road road;
  Playtest::Options options = SteadyIn("client");
  options.joinAddress = Format("127.0.0.1:{0}", SessionPort);
  Playtest client(options);
  client.game().OnFrame.Subscribe(&CountArrows);
  client.Run();
  int status = 0;
  waitpid(host, &status, 0);
  ROAD_SKIPS_IF_BLOCKED(road);

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the host logged a fault";
  EXPECT_GT(arrowsInFlight, 0) << "no arrow reached the client";
  ROAD_ENDS(road);
}

}  // namespace
