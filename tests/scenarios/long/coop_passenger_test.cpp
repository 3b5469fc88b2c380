#include "common/scene/managers.h"
#include "economy/hermits/hermit.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "scenarios/long/coop_session.h"

namespace {

constexpr uint16_t SessionPort = 37503;
constexpr int LookFrame = 120;  // of the client's stay

// 0.6 days at most: each peer stops once its part is done.
Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 5, 0.6f); }

std::string HostNotes() { return TestFolder() + "/host_passenger.txt"; }

/// Each hermit of this peer, with its net id, whom it rides with and on what.
std::string Passengers() {
  std::string seen;
  for (const Ref<Hermit>& hermit : Scenes::FindComponents<Hermit>()) {
    const Ref<Player> rider =
        hermit->GetComponentInParent<Steed>() ? hermit->GetComponentInParent<Steed>()->rider : nullptr;
    seen += Format("hermit {0} id {1} rides with monarch {2}\n", static_cast<int>(hermit->hermitType),
                   NetworkPostbox::GetNetID(hermit->object(), CRPCType::Dynamic), rider ? rider->playerId : -1);
  }
  for (const Ref<Player>& monarch : {Managers::Inst()->dominion->playerOne, Managers::Inst()->dominion->playerTwo}) {
    seen += Format("monarch {0} carries {1}\n", monarch->playerId,
                   monarch->passenger ? static_cast<int>(monarch->passenger->hermitType) : -1);
  }
  return seen;
}

int caughtUpFrames = 0;
std::string seen;

// Before the client comes, the host's monarch takes a hermit aboard his steed, and keeps him there.
int hostFrames = 0;
void HostCarries() {
  if (!CoopSession::Peer().game().isPlaying()) return;
  if (++hostFrames == 1) {
    CoopSession::LightTheFire();
    const Ref<Player> monarch = CoopSession::Peer().game().monarch();
    const Ref<SceneObject> hermit = CoopSession::Peer().game().Spawn("Prefabs/Characters/HermitBaker", monarch->x());
    monarch->PickUpPassenger(hermit->GetComponent<Hermit>(), false);
  }
  if (caughtUpFrames > 0 && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (NetworkBigBoss::HasClientCaughtUp() && ++caughtUpFrames == LookFrame) {
    seen = Passengers();
    CoopSession::Show("passenger-on-the-host");
  }
}

void ClientLooks() {
  if (!Managers::InstExists() || !NetworkBigBoss::HasClientCaughtUp()) return;
  if (++caughtUpFrames == LookFrame) {
    seen = Passengers();
    CoopSession::Show("passenger-on-the-client");
  }
  if (caughtUpFrames == LookFrame + 30) {
    CoopSession::Leave();
  }
}

// A client joins while the host's monarch carries a hermit: it sees him aboard the same monarch's steed, under the
// same id, and no second hermit of his kind.
TEST(CoopPassenger, AClientThatJoinsSeesTheHermitAboardTheHostsSteed) {
  HostNotes();  // one folder for both peers, made before they part
  CoopSession coop(
      SessionPort,
      {.options = IdleIn("host"), .onFrame = &HostCarries, .verdict = LeaveNotes(HostNotes(), [] { return seen; })});
  coop.Join(IdleIn("client"), &ClientLooks);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  ASSERT_GE(caughtUpFrames, LookFrame) << "the client did not play long enough";
  const std::string hosts = ReadNotes(HostNotes());
  ASSERT_THAT(hosts, testing::HasSubstr("rides with monarch 0\n")) << "the host's monarch carried nobody";
  ASSERT_THAT(hosts, testing::HasSubstr("monarch 0 carries 3\n"));
  EXPECT_EQ(seen, hosts) << "the client sees the hermits otherwise";
  ROAD_ENDS(coop.road);
}

}  // namespace
