#include <sys/wait.h>
#include <unistd.h>

#include "buildings/ship/boat.h"
#include "buildings/ship/boat_sail_position.h"
#include "common/scene/managers.h"
#include "engine/input/input.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "scenarios/long/coop_session.h"
#include "scenarios/voyage.h"

namespace {

constexpr uint16_t BoatPort = 37601;

// The host plays in the folder where the first launch moored its boat. 0.6 days at most: each peer stops once its
// part is done.
Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 1, 0.6f); }

int caughtUpFrames = 0;

Ref<Player> Monarch(int playerId) {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  return playerId == 0 ? dominion->playerOne : dominion->playerTwo;
}

Ref<BoatSailPosition> Pier() { return Scenes::FindComponent<BoatSailPosition>(); }

/// A first launch, in a process of its own, moors the boat at the pier of the first island and saves.
bool MoorAndSave() {
  const pid_t child = fork();
  if (child == 0) {
    bool saved = false;
    try {
      Scenario game;
      saved = MoorTheBoat(game) && game.SaveAndWait();
    } catch (const std::exception& error) {
      std::cerr << error.what() << "\n";
    }
    _exit(saved ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---- The host: both monarchs rule as Varkon; once the client's monarch is back at the pier from its flight, the
// host's pays to sail.

bool hostMadeVarkons = false, hostSawBoatAtPier = false, hostSawPowerAshore = false, hostSawClientsPower = false;
int hostBoardedFrames = 0;
void HostSails() {
  if (!hostMadeVarkons && CoopSession::Peer().game().isPlaying()) {
    hostMadeVarkons = true;
    for (const int id : {0, 1}) Monarch(id)->setModel(RulerModel::Varkon);
  }
  if (caughtUpFrames > 0 && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (!NetworkBigBoss::HasClientCaughtUp() || !Managers::InstExists()) return;
  ++caughtUpFrames;
  const Ref<BoatSailPosition> pier = Pier();
  if (!pier) return;
  hostSawBoatAtPier |= bool(pier->boat());
  if (caughtUpFrames == 60) {
    CoopSession::Peer().game().Teleport(pier->PlayerPayPoint());
    CoopSession::Peer().game().SetCoins(20);
  }
  const bool boarded = Monarch(0)->isOnBoat;
  if (!boarded) hostSawPowerAshore |= Monarch(1)->IsTransformed();
  // Pay is held once the client's monarch stands at the pier in its own shape again, until the monarchs are aboard.
  const bool ready = caughtUpFrames >= 300 && hostSawPowerAshore && !Monarch(1)->IsTransformed();
  Input::Feed::Key(KeyCode::S, ready && !boarded && caughtUpFrames < 1500);
  if (boarded) {
    ++hostBoardedFrames;
    hostSawClientsPower |= Monarch(1)->IsTransformed();
  }
}

// ---- The client: its monarch goes to the pier and flies there once, and once aboard its player presses for the
// ruler's power again.

// The key of the first player's ruler ability, which on a client moves its own monarch.
void HoldAbilityKey(bool held) { Input::Feed::Key(KeyCode::W, held); }

bool clientBoarded = false, clientFlewAshore = false, clientSawPower = false;
int clientBoardedFrames = 0;
void ClientPressesAboard() {
  if (!NetworkBigBoss::HasClientCaughtUp() || !Managers::InstExists()) return;
  ++caughtUpFrames;
  const Ref<BoatSailPosition> pier = Pier();
  // Ashore, the same key turns the monarch into bats, and a second press back, as it stands at the pier.
  switch (caughtUpFrames) {
    case 60:
      if (pier) CoopSession::Peer().game().Teleport(pier->PlayerPayPoint());
      break;
    case 90:
    case 200: HoldAbilityKey(true); break;
    case 93:
    case 203: HoldAbilityKey(false); break;
    case 150: CoopSession::Show("client-flies-at-the-pier"); break;
    case 1800: return CoopSession::Leave();  // the host never sailed
    default: break;
  }
  if (!Monarch(1)->isOnBoat) {
    clientFlewAshore |= Monarch(1)->IsTransformed();
    return;
  }
  clientBoarded = true;
  switch (++clientBoardedFrames) {
    case 10: HoldAbilityKey(true); break;
    case 13: HoldAbilityKey(false); break;
    case 25: CoopSession::Show("client-aboard-no-power"); break;
    case 180: return CoopSession::Leave();
    default: break;
  }
  clientSawPower |= Monarch(1)->IsTransformed();
}

// A client's player who could fly at the pier presses for the ruler's power aboard in vain: neither peer sees its
// monarch turn. On a client the game leaves play in the frame that puts the monarchs aboard.
TEST(CoopBoatPower, AClientsRulerHasNoPowerOnTheBoat) {
  ASSERT_TRUE(MoorAndSave()) << "the first launch did not moor the boat";
  CoopSession coop(BoatPort, {.options = IdleIn("home"), .onFrame = &HostSails, .verdict = [](const Report& report) {
                                return report.faults != 0       ? 1
                                       : !hostSawBoatAtPier     ? 2
                                       : !hostSawPowerAshore    ? 5
                                       : hostBoardedFrames < 60 ? 3
                                       : hostSawClientsPower    ? 4
                                                                : 0;
                              }});
  coop.Join(IdleIn("client"), &ClientPressesAboard);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_NE(host, -1) << "the host did not end by itself";
  EXPECT_NE(host, 1) << "the host logged a fault";
  EXPECT_NE(host, 2) << "the host's boat was not at the pier";
  EXPECT_NE(host, 3) << "the host's monarchs did not board";
  EXPECT_NE(host, 4) << "the host saw the client's monarch turn aboard";
  EXPECT_NE(host, 5) << "the host did not see the client's monarch fly ashore";
  ASSERT_TRUE(clientBoarded) << "the client's monarch never came aboard";
  EXPECT_GE(clientBoardedFrames, 180) << "the client left too soon";
  EXPECT_TRUE(clientFlewAshore) << "the key did not turn the client's monarch ashore";
  EXPECT_FALSE(clientSawPower) << "the client's monarch turned aboard";
  ROAD_ENDS(coop.road);
}

}  // namespace
