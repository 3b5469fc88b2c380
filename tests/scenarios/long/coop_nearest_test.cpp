#include "common/scene/managers.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "scenarios/long/coop_session.h"

namespace {

constexpr uint16_t SessionPort = 37504;
constexpr float Away = 30.f;   // from the host's monarch, who stays at the camp
constexpr int LookFrame = 90;  // of the client's stay

// 0.6 days at most: each peer stops once its part is done.
Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 5, 0.6f); }

int caughtUpFrames = 0;
void HostWaits() {
  if (caughtUpFrames > 0 && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (NetworkBigBoss::HasClientCaughtUp()) ++caughtUpFrames;
}

// What the client finds nearest to its own monarch, far from the host's.
Ref<Player> mine, nearest, nearestUntransformed;
void ClientLooks() {
  if (!Managers::InstExists() || !NetworkBigBoss::HasClientCaughtUp()) return;
  mine = CoopSession::Peer().game().monarch();
  if (++caughtUpFrames == 30) CoopSession::Peer().game().Teleport(mine->x() + Away);
  if (caughtUpFrames == LookFrame) {
    const Dominion& realm = *Managers::Inst()->dominion;
    nearest = realm.GetNearestPlayer(mine->x(), false);
    nearestUntransformed = realm.GetNearestUntransformedPlayer(mine->x(), false);
  }
  if (caughtUpFrames == LookFrame + 30) {
    CoopSession::Leave();
  }
}

// On a client its own monarch counts among those nearby, as the host's does: what is judged for the nearest monarch
// is judged for him where he stands.
TEST(CoopNearest, TheClientsOwnMonarchIsTheNearestWhereHeStands) {
  CoopSession coop(SessionPort, {.options = IdleIn("host"), .onFrame = &HostWaits});
  coop.Join(IdleIn("client"), &ClientLooks);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  ASSERT_GE(caughtUpFrames, LookFrame) << "the client did not play long enough";
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->playerId, 1);
  EXPECT_EQ(nearest, mine) << "the host's monarch, far away, was found instead";
  EXPECT_EQ(nearestUntransformed, mine);
  ROAD_ENDS(coop.road);
}

}  // namespace
