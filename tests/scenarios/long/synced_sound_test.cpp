#include "common/scene/managers.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "scenarios/long/coop_session.h"
#include "services/audio/audio_emitter.h"
#include "services/audio/audio_pool.h"

namespace {

constexpr uint16_t SessionPort = 37394;

bool played = false;

// Once the client has caught up, the host makes the sound once, where the client's monarch stands.
void PlayOnceForTheClient() {
  const Ref<Player> partner = Managers::InstExists() ? Managers::Inst()->dominion->playerTwo : nullptr;
  if (played || !NetworkBigBoss::HasClientCaughtUp() || !partner) return;
  Content::Load<AudioEmitter>("Audio/Powers/StaffChange")->Play(partner->position());
  played = true;
}

Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 1, 0.2f); }

// A sound that only the host's side of the world makes reaches the client once, beside the client's monarch.
TEST(SyncedSound, TheClientHearsTheHostsSoundOnce) {
  CoopSession coop(SessionPort,
                   {.options = IdleIn("host"), .onFrame = &PlayOnceForTheClient, .verdict = [](const Report& report) {
                      std::cerr << "The host logged " << report.faults << " faults"
                                << (played ? "" : " and never had a client") << "\n";
                      return report.faults == 0 && played ? 0 : 1;
                    }});
  const Report report = coop.Join(IdleIn("client"));
  const int host = coop.HostStatus();

  EXPECT_EQ(host, 0) << "the host logged a fault or never had a client";
  EXPECT_EQ(report.faults, 0);
  EXPECT_EQ(AudioPool::GetPlayCount(Content::Load<AudioEmitter>("Audio/Powers/StaffChange")), 1);
}

}  // namespace
