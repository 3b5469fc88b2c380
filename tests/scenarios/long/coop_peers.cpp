/*
 * Runs a two-peer game by forking: the child plays the host and turns its verdict into an exit
 * status, while the parent gives it a head start, plays the client over loopback and then reaps
 * it. What the host's callbacks record stays in the child's memory.
 */
#include "scenarios/long/coop_peers.h"

#include <sys/wait.h>
#include <unistd.h>

#include "support/scenario.h"

Playtest::Options SteadyPeerIn(const std::string& folder, uint64_t seed, float days) {
  Playtest::Options options;
  options.game = Scenario::InTestHome({.seed = seed, .biome = 0});
  options.game.home = TestFolder() + "/" + folder;
  options.player = "steady";
  options.days = days;
  return options;
}

int PlayCoop(uint16_t port, Playtest::Options host, Playtest::Options client, void (*onHostFrame)(),
             void (*onClientFrame)(), const std::function<int()>& hostVerdict,
             const std::function<void()>& afterClient) {
  (void)TestFolder();  // the same for both peers
  const pid_t hostProcess = fork();
  if (hostProcess == -1) return -1;
  if (hostProcess == 0) {
    host.hostPort = port;
    Playtest session(host);
    session.game().OnFrame.Subscribe(onHostFrame);
    const bool clean = session.Run().faults == 0;
    // `_exit` keeps the child from returning into the test runner that the fork copied, and skips
    // its exit handlers.
    _exit(!clean ? 1 : hostVerdict());
  }

  sleep(3);  // the host listens once its island is built
  client.joinAddress = Format("127.0.0.1:{0}", port);
  {
    Playtest session(client);
    session.game().OnFrame.Subscribe(onClientFrame);
    session.Run();
    if (afterClient) afterClient();
  }
  int status = 0;
  waitpid(hostProcess, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
