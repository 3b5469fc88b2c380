#include "common/scene/managers.h"
#include "economy/hermits/hermit.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "scenarios/long/coop_session.h"

namespace {

constexpr uint16_t SessionPort = 37505;
constexpr int MountFrame = 60;      // of the host's time with a caught-up client
constexpr int DismountFrame = 180;  // of the client's
constexpr int LookFrame = 300;      // of the host's

// 0.6 days at most: each peer stops once its part is done.
Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 5, 0.6f); }

std::string HostNotes() { return TestFolder() + "/host_dismount.txt"; }

int caughtUpFrames = 0;
std::string seen;
Ref<Hermit> baker;

// Before the client comes the host places a hermit; once the client is there, the client's monarch takes him up.
void HostSeatsTheClientsPassenger() {
  if (!CoopSession::Peer().game().isPlaying()) return;
  if (!baker) {
    CoopSession::LightTheFire();
    const Ref<Player> monarch = CoopSession::Peer().game().monarch();
    baker = CoopSession::Peer().game().Spawn("Prefabs/Characters/HermitBaker", monarch->x())->GetComponent<Hermit>();
  }
  if (caughtUpFrames > 0 && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (!NetworkBigBoss::HasClientCaughtUp()) return;
  const Ref<Player> two = Managers::Inst()->dominion->playerTwo;
  if (++caughtUpFrames == MountFrame) two->PickUpPassenger(baker, false);
  if (caughtUpFrames == LookFrame) {
    const HermitStatus status = CampaignSaveData::current()->GetHermitStatus(HermitType::Baker);
    seen =
        Format("monarch 1 carries {0}\nthe baker is {1}\n", two->passenger ? 1 : 0, static_cast<int>(status.position));
  }
}

int clientDismounts = 0;
void ClientLetsHimOff() {
  if (!Managers::InstExists() || !NetworkBigBoss::HasClientCaughtUp()) return;
  const Ref<Player> own = CoopSession::Peer().game().monarch();
  if (++caughtUpFrames == DismountFrame && own->passenger) {
    own->DumpPassenger(true);
    ++clientDismounts;
  }
  if (caughtUpFrames == LookFrame + 60) CoopSession::Leave();
}

// Player two lets his passenger off on the client: the host lets him off too, and its campaign no longer counts him as
// player two's passenger, so that he does not come back aboard on the next island.
TEST(CoopPassenger, APassengerThatTheClientLetsOffIsOffOnTheHostAndFreeInItsCampaign) {
  HostNotes();  // one folder for both peers, made before they part
  CoopSession coop(SessionPort, {.options = IdleIn("host"),
                                 .onFrame = &HostSeatsTheClientsPassenger,
                                 .verdict = LeaveNotes(HostNotes(), [] { return seen; })});
  coop.Join(IdleIn("client"), &ClientLetsHimOff);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  ASSERT_EQ(clientDismounts, 1) << "the client's monarch never carried the hermit";
  EXPECT_EQ(ReadNotes(HostNotes()),
            Format("monarch 1 carries 0\nthe baker is {0}\n", static_cast<int>(HermitPosition::Roaming)));
  ROAD_ENDS(coop.road);
}

}  // namespace
