#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "common/scene/managers.h"
#include "monarch/player.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "presentation/camera/camera_marshaller.h"
#include "presentation/camera/main_camera.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/island_survey.h"
#include "scenarios/road.h"
#include "soldiers/guard_slot.h"
#include "support/scenario.h"
#include "units/droppables/coin.h"
#include "units/wallet/wallet.h"
#include "world/world.h"

// A client that joins late takes the host's island as it stands: its land as generated, which it does not generate
// again, and the archer up in the tower. A coin that the host drops at the client's monarch goes into his purse once,
// and both peers agree on what the purse holds. The client's wind turns when the host's does.

namespace {

constexpr uint16_t SessionPort = 39533;
constexpr int CoinFrame = 300;     // after the catch-up, when the host drops the coin
constexpr int BeforeFrame = 200;   // when the client counts its purse before it
constexpr int AfterFrame = 900;    // and after it
constexpr int LeaveFrame = 1000;   // at the soonest: the client stays until it has followed a turn of the wind
constexpr int WindFollowed = 300;  // frames that the client stays after its wind began to turn
constexpr int LongestStay = 7000;

Playtest::Options IdleIn(const std::string& folder) {
  Playtest::Options options;
  options.game = Scenario::InTestHome({.seed = 5, .biome = 0});
  options.game.home = TestFolder() + "/" + folder;
  options.days = 0.6f;  // at most: each peer stops once its part is done
  return options;
}

std::string HostNotes() { return TestFolder() + "/host_notes.txt"; }

/// What one peer saw, in the order of the file.
struct Seen {
  std::string landscape;
  std::string posts;         ///< At the catch-up.
  int purse = -1;            ///< The client's monarch's, as the client left.
  std::vector<float> winds;  ///< At each frame from the catch-up on.
  bool generated = false;    ///< Whether the client laid out an island while joined.
};
Seen seen;
Playtest* session = nullptr;
int caughtUpFrames = 0;

// The host raises and mans a tower in the dark before dawn, and holds the clock there.
bool raised = false;
bool clientHasLeft = false;
int framesSinceLeaving = 0;
void HostPlays() {
  if (!Managers::InstExists() || !session->game().isPlaying()) return;
  Dominion& realm = *Managers::Inst()->dominion;
  if (!std::exchange(raised, true)) {
    Managers::Inst()->director->PauseTime();
    RaiseATowerAndItsArchers(session->game());
  }
  if (!NetworkBigBoss::HasClientCaughtUp() && caughtUpFrames == 0) return;
  if (caughtUpFrames++ == 0) {
    seen.landscape = Landscape();
    seen.posts = ArcherPosts();
  }
  if (!clientHasLeft) seen.winds.push_back(Managers::Inst()->world->Wind());
  if (caughtUpFrames == CoinFrame && realm.playerTwo) {
    const Ref<SceneObject> coin = session->game().Spawn("Prefabs/Objects/Coin", realm.playerTwo->x());
    coin->setY(coin->y() + 1.f);
  }
  if (!clientHasLeft && realm.playerTwo) seen.purse = realm.playerTwo->wallet()->coins();
  clientHasLeft = clientHasLeft || !NetworkBigBoss::IsClientPresent();
  if (clientHasLeft && ++framesSinceLeaving == 90) Application::Quit();
}

/// Where HEARTHWARD_SHOTS names a folder, the client's camera turns to the tower's post...
void TurnToTheTower() {
  if (!std::getenv("HEARTHWARD_SHOTS")) return;
  const float tower = Managers::Inst()->dominion->campfirePosition + 12.f;
  Ref<GuardSlot> post;
  for (const Ref<GuardSlot>& slot : Scenes::FindComponents<GuardSlot>())
    if (!post || std::abs(slot->x() - tower) < std::abs(post->x() - tower)) post = slot;
  if (post) CameraMarshaller::Inst()->GetCamera(0)->SetTarget(post->x(), true);
}

/// ...and in the next frame a picture of it is kept there.
void PictureTheTower() {
  if (const char* folder = std::getenv("HEARTHWARD_SHOTS"))
    session->game().TakePicture(Format("{0}/tower archer after a late join.png", folder));
}

// The client watches its log for a new island while it is joined, counts its purse around the host's coin, and
// follows the wind. It learns the wind at the host's next turn of it, as a late joiner does.
int purseBefore = -1, purseAfter = -1;
std::optional<int> windTurned;  // the first frame at which the client's wind moved
float steepestWind = 0.f;       // the most that it changed in a second
bool leaving = false;
void ClientPlays() {
  if (!NetworkBigBoss::HasClientCaughtUp() || !Managers::InstExists()) return;
  const float wind = Managers::Inst()->world->Wind();
  if (!seen.winds.empty())
    steepestWind = std::max(steepestWind, std::abs(wind - seen.winds.back()) / Time::deltaTime());
  if (!windTurned && !seen.winds.empty() && wind != seen.winds.front()) windTurned = caughtUpFrames;
  seen.winds.push_back(wind);
  switch (++caughtUpFrames) {
    case 1:
      seen.landscape = Landscape();
      seen.posts = ArcherPosts();
      break;
    case BeforeFrame: purseBefore = session->game().monarch()->wallet()->coins(); break;
    case AfterFrame: purseAfter = session->game().monarch()->wallet()->coins(); break;
    default: break;
  }
  const bool done = caughtUpFrames >= LeaveFrame && windTurned && caughtUpFrames > *windTurned + WindFollowed;
  // Its last look is at the tower, once the frames that it counts no longer matter.
  if ((done || caughtUpFrames >= LongestStay) && !leaving) {
    leaving = true;
    TurnToTheTower();
  } else if (leaving) {
    PictureTheTower();
    seen.purse = session->game().monarch()->wallet()->coins();
    NetworkBigBoss::Instance()->Disconnect();
    Application::Quit();
  }
}

void Write(const Seen& notes) {
  std::ofstream out(HostNotes());
  out << notes.purse << " " << notes.winds.size();
  for (const float wind : notes.winds) out << " " << wind;
  out << "\n" << notes.posts << "--\n" << notes.landscape;
}

Seen Read() {
  Seen notes;
  std::ifstream in(HostNotes());
  size_t winds = 0;
  in >> notes.purse >> winds;
  notes.winds.resize(winds);
  for (float& wind : notes.winds) in >> wind;
  in >> std::ws;
  for (std::string line; std::getline(in, line) && line != "--";) notes.posts += line + "\n";
  for (std::string line; std::getline(in, line);) notes.landscape += line + "\n";
  return notes;
}

TEST(CoopIsland, ALateClientTakesTheHostsIslandAndTowerAndCountsTheHostsCoinOnce) {
  HostNotes();  // one folder for both peers, made before they part
  const pid_t host = fork();
  ASSERT_NE(host, -1);
  if (host == 0) {
    Playtest::Options options = IdleIn("host");
    options.hostPort = SessionPort;
    Playtest play(options);
    session = &play;
    play.game().OnFrame.Subscribe(&HostPlays);
    const bool clean = play.Run().faults == 0;
    Write(seen);
    _exit(clean ? 0 : 1);
  }

  sleep(4);  // the host listens once its island is built, and mans its tower meanwhile
  Road road;
  Log::OnEntry().Subscribe(&seen, [](const Log::Entry& entry) {
    const bool joined = NetworkBigBoss::IsOnline() && !NetworkBigBoss::HasWorldAuth();
    if (joined && entry.message.starts_with("Generating with seed")) seen.generated = true;
  });
  Playtest::Options options = IdleIn("client");
  options.joinAddress = Format("127.0.0.1:{0}", SessionPort);
  Playtest client(options);
  session = &client;
  client.game().OnFrame.Subscribe(&ClientPlays);
  client.Run();
  Log::OnEntry().UnsubscribeAll(&seen);
  int status = 0;
  waitpid(host, &status, 0);
  ROAD_SKIPS_IF_BLOCKED(road);

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the host logged a fault";
  ASSERT_GE(caughtUpFrames, LeaveFrame) << "the client did not play long enough";
  const Seen hosts = Read();

  EXPECT_FALSE(seen.generated) << "the client laid out an island of its own";
  ASSERT_THAT(hosts.landscape, testing::HasSubstr("tile at"));
  EXPECT_EQ(seen.landscape, hosts.landscape) << "the client's island differs from the host's";

  ASSERT_THAT(hosts.posts, testing::HasSubstr("as a soldier")) << "the host had not manned its tower before the join";
  EXPECT_EQ(seen.posts, hosts.posts) << "the client's tower archer";

  EXPECT_LE(steepestWind, 0.05f + 1e-4f) << "the client's wind turns at most at a twentieth a second";
  ASSERT_TRUE(windTurned) << "the host's wind did not turn while the client was there";
  // It turns with the host's, which comes to rest at each target; the peers count their frames from their own
  // catch-up, a few frames apart. The client learns no target before the host's next one, so their winds differ
  // until both have reached it.
  std::optional<int> hostTurned;
  for (size_t frame = 2; frame < hosts.winds.size() && !hostTurned; ++frame) {
    const bool wasStill = hosts.winds[frame - 1] == hosts.winds[frame - 2];
    if (wasStill && hosts.winds[frame] != hosts.winds[frame - 1]) hostTurned = int(frame);
  }
  ASSERT_TRUE(hostTurned);
  EXPECT_NEAR(*windTurned, *hostTurned, 60) << "the client's wind turns within a second of the host's";

  EXPECT_EQ(purseAfter - purseBefore, 1) << "the coin went into the client's purse once";
  EXPECT_EQ(seen.purse, hosts.purse) << "the peers disagree on the client's purse";
  ROAD_ENDS(road);
}

}  // namespace
