#include "common/scene/managers.h"
#include "common/units/util.h"
#include "economy/payable_manager.h"
#include "economy/teleporters/payable_teleporter.h"
#include "economy/teleporters/teleporter_exit.h"
#include "economy/teleporters/teleporter_rift.h"
#include "engine/input/input.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "playtest/playtest.h"
#include "scenarios/long/coop_session.h"
#include "world/world.h"

namespace {

constexpr uint16_t SessionPort = 37501;
/// Past the camp's wall and tower sites: the search for open ground starts here.
constexpr float CampEdge = 24.f;
/// The teleporter, its exit's short steer to the right and the rift that the exit leaves need this much ground around
/// them with nothing else for sale, or the monarch's coins go to a tree and no rift may stand.
constexpr float OpenReach = 6.f;
/// An id that neither peer gives out by itself: the teleporter stands on both islands, as one of the island's would.
constexpr int TeleporterID = 900'000'000;
constexpr int LookFrame = 1200;  // of the client's stay: by then it has teleported and its rift has reached the host

// 0.6 days at most: each peer stops once its part is done.
Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 6, 0.6f); }

std::string HostNotes() { return TestFolder() + "/host_rifts.txt"; }

/// Each rift that this peer has, as its semi-static id and where it stands.
std::string Rifts() {
  std::string seen;
  for (const Ref<TeleporterRift>& rift : Managers::Inst()->world->teleporterRifts) {
    seen += Format("{0} at {1:0.0}\n", NetworkPostbox::GetNetID(rift->object(), CRPCType::SemiStatic), rift->x());
  }
  return seen;
}

int caughtUpFrames = 0;
Ref<PayableTeleporter> teleporter;
float teleporterX = 0.f;

/// The first open ground past the camp, wherever the island's seed has put its trees. Both peers see the same island,
/// so both find the same place. The monarchs, and the steeds that they ride, are in nobody's way.
float OpenGround() {
  std::array<Ref<Payable>, 8> buffer;
  const auto inTheWay = [](const Ref<Payable>& payable) {
    return !payable->GetComponent<Player>() && !payable->GetComponent<Steed>();
  };
  for (float x = CampEdge; x < CampEdge + 100.f; x += 1.f) {
    const auto found = Managers::Inst()->payables->RetrievePayables(x + OpenReach / 2, OpenReach, buffer, true);
    if (std::ranges::none_of(found, inTheWay)) return x;
  }
  return CampEdge;
}

// Both peers raise the same teleporter once the client has caught up, and count their frames from then on.
bool Settled() {
  if (!Managers::InstExists() || !NetworkBigBoss::HasClientCaughtUp()) return false;
  if (++caughtUpFrames == 1) {
    teleporterX = OpenGround();
    teleporter = PayableTeleporter::Place({teleporterX, Util::GroundY, 0.f}, nullptr, TeleporterID);
  }
  return true;
}

// The host looks where the client's rift is, and notes what it sees.
std::string hostSaw;
bool litTheFire = false;
void HostWatches() {
  // The fire is lit before the client comes, which ends the guide's hold on the island's payables.
  if (!litTheFire && CoopSession::Peer().game().isPlaying()) {
    litTheFire = true;
    CoopSession::LightTheFire();
  }
  if (caughtUpFrames > 0 && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (!Settled()) return;
  const std::vector<Ref<TeleporterRift>>& rifts = Managers::Inst()->world->teleporterRifts;
  if (!rifts.empty() && CoopSession::Peer().game().monarch()) CoopSession::Peer().game().Teleport(rifts[0]->x() - 2.f);
  if (caughtUpFrames == LookFrame) {
    hostSaw = Rifts();
    CoopSession::Show("rift_on_host");
  }
}

void Hold(KeyCode key, bool held) { Input::Feed::Key(key, held); }

// The client's monarch pays the teleporter, steers its exit a little to the right and lands there with one press of
// Pay: a key still held once he stands on the rift would pay the rift on into a teleporter of its own.
std::string clientSaw;
float landedAt = 0.f;
int exitFrames = 0;
void ClientTeleports() {
  if (!Settled()) return;
  const Ref<TeleporterExit> exit = Scenes::FindComponent<TeleporterExit>();
  if (caughtUpFrames == 60) {
    CoopSession::Peer().game().Teleport(teleporter->PlayerPayPoint());
    CoopSession::Peer().game().SetCoins(10);
  }
  if (caughtUpFrames >= 90 && !exit && exitFrames == 0) Hold(KeyCode::S, true);
  if (exit && exitFrames >= 0) {
    ++exitFrames;
    Hold(KeyCode::S, false);
    Hold(KeyCode::D, exitFrames < 60);
    if (exitFrames == 90) {
      landedAt = exit->x();
      Hold(KeyCode::S, true);
      exitFrames = -1;
    }
  } else if (exitFrames == -1) {
    Hold(KeyCode::S, false);
    exitFrames = -2;
  }
  if (caughtUpFrames == LookFrame) {
    clientSaw = Rifts();
    CoopSession::Show("rift_on_client");
  }
  if (caughtUpFrames == LookFrame + 60) {
    CoopSession::Leave();
  }
}

// The client's monarch goes through an unlinked teleporter and lands away from it: the rift that it leaves stands on
// both peers, at the same place and under the same id.
TEST(CoopRift, TheRiftOfAClientsTeleportStandsOnBothPeers) {
  HostNotes();  // one folder for both peers, made before they part
  CoopSession coop(
      SessionPort,
      {.options = IdleIn("host"), .onFrame = &HostWatches, .verdict = LeaveNotes(HostNotes(), [] { return hostSaw; })});
  coop.Join(IdleIn("client"), &ClientTeleports);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  ASSERT_GE(caughtUpFrames, LookFrame) << "the client did not play long enough";
  EXPECT_GT(landedAt, teleporterX + 2.f) << "the exit did not move away from the teleporter";
  ASSERT_THAT(clientSaw, testing::MatchesRegex("[0-9]+ at [0-9.]+\n")) << "the client left no rift, or more than one";
  EXPECT_EQ(ReadNotes(HostNotes()), clientSaw) << "the host's rift differs from the client's";
  ROAD_ENDS(coop.road);
}

}  // namespace
