#include "common/scene/managers.h"
#include "flow/game.h"
#include "flow/loading/loader.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "scenarios/long/coop_session.h"

namespace {

constexpr uint16_t SessionPort = 37500;
constexpr int LoseAfterFrames = 120;  // of the client's first stay
constexpr int StayFrames = 180;       // on the next island, once caught up again

// 3 days at most: each peer stops once its part is done.
Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 4, 3.f); }

// The host loses its crown once its client has settled, and goes on into the next reign; it stops once the client has
// left it there.
int hostFrames = 0;
bool hostLost = false;
void HostLoses() {
  if (hostLost && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (hostLost || !NetworkBigBoss::HasClientCaughtUp() || !CoopSession::Peer().game().isPlaying()) return;
  if (++hostFrames == LoseAfterFrames) {
    hostLost = true;
    Managers::Inst()->game->Lose();
  }
}

// The client counts its catch-ups, and leaves a while after the second one, on the host's next island.
int catchUps = 0;
int framesOnNextIsland = 0;
int framesOnLoadingScreen = 0;
void ClientFollows() {
  // Between the islands: the loading screen shows both monarchs.
  if (catchUps == 1 && Loader::InstExists() && Loader::Inst()->isActive() && !CoopSession::Peer().game().isPlaying() &&
      ++framesOnLoadingScreen == 45)
    CoopSession::Show("client_between_the_islands");
  if (catchUps < 2 || !CoopSession::Peer().game().isPlaying()) return;
  if (++framesOnNextIsland == StayFrames) {
    CoopSession::Show("client_on_the_next_island");
    CoopSession::Leave();
  }
}

// When the host loses, its client is shown on the loading screen as the host last described both monarchs, and then
// follows to the next island over the same connection.
TEST(CoopLandChange, TheClientFollowsItsHostToTheNextIslandWhenTheHostLoses) {
  CoopSession coop(SessionPort, {.options = IdleIn("host"), .onFrame = &HostLoses});
  Log::OnEntry().Subscribe(&catchUps, [](const Log::Entry& entry) {
    if (entry.message.starts_with("Successfully caught up to host")) ++catchUps;
  });
  coop.Join(IdleIn("client"), &ClientFollows);
  Log::OnEntry().UnsubscribeAll(&catchUps);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  ASSERT_EQ(catchUps, 2) << "the client did not catch up on the next island";
  EXPECT_EQ(framesOnNextIsland, StayFrames);
  int reconnects = 0;
  for (const Log::Entry& entry : coop.road.entries()) reconnects += entry.message == "Joining Game 01 - Connecting";
  EXPECT_EQ(reconnects, 1) << "the client connected again";
  ROAD_ENDS(coop.road);
}

}  // namespace
