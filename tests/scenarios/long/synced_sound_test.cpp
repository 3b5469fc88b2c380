#include <sys/wait.h>
#include <unistd.h>

#include "common/scene/managers.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_pool.h"
#include "support/scenario.h"

namespace {

constexpr uint16_t SessionPort = 37393;

bool played = false;

// Once the client has caught up, the host makes the sound once, where the client's monarch stands.
void PlayOnceForTheClient() {
  const Ref<Player> partner = Managers::InstExists() ? Managers::Inst()->dominion->playerTwo : nullptr;
  if (played || !NetworkBigBoss::HasClientCaughtUp() || !partner) return;
  Content::Load<AudioEmitter>("Audio/Powers/StaffChange")->Play(partner->position());
  played = true;
}

Playtest::Options IdleIn(const std::string& folder) {
  Playtest::Options options;
  options.game = Scenario::InTestHome({.seed = 1, .biome = 0});
  options.game.home = TestFolder() + "/" + folder;
  options.days = 0.2f;
  return options;
}

// A sound that only the host's side of the world makes reaches the client once, beside the client's monarch.
TEST(SyncedSound, TheClientHearsTheHostsSoundOnce) {
  const pid_t host = fork();
  ASSERT_NE(host, -1);
  if (host == 0) {
    Playtest::Options options = IdleIn("host");
    options.hostPort = SessionPort;
    Playtest session(options);
    session.game().OnFrame.Subscribe(&PlayOnceForTheClient);
    const Report report = session.Run();
    std::cerr << "The host logged " << report.faults << " faults" << (played ? "" : " and never had a client") << "\n";
    _exit(report.faults == 0 && played ? 0 : 1);
  }

  sleep(3);  // the host listens once its island is built
  Playtest::Options options = IdleIn("client");
  options.joinAddress = Format("127.0.0.1:{0}", SessionPort);
  Playtest client(options);
  const Report report = client.Run();
  int status = 0;
  waitpid(host, &status, 0);

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the host logged a fault or never had a client";
  EXPECT_EQ(report.faults, 0);
  EXPECT_EQ(AudioPool::GetPlayCount(Content::Load<AudioEmitter>("Audio/Powers/StaffChange")), 1);
}

}  // namespace
