#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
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
// Each peer counts its own frames from its catch-up, at a pace of its own: where one must wait for the other, it waits
// for a word that the other leaves in a file (a frame of the other's would come sooner or later on a busy machine).
constexpr int CoinFrame = 300;     // the host's, at the soonest, when it drops the coin: once the client has counted
constexpr int BeforeFrame = 200;   // the client's, when it counts its purse before it
constexpr int CoinCounted = 300;   // frames that the client stays after its purse changed, to see it change only once
constexpr int LeaveFrame = 1000;   // at the soonest: the client stays until it has followed a turn of the wind
constexpr int WindFollowed = 300;  // frames that the client stays after its wind began to turn

// At most: each peer stops once its part is done. The host waits for a client that is slow to come.
Playtest::Options IdleIn(const std::string& folder, float days) {
  Playtest::Options options;
  options.game = Scenario::InTestHome({.seed = 5, .biome = 0});
  options.game.home = TestFolder() + "/" + folder;
  options.days = days;
  return options;
}

std::string HostNotes() { return TestFolder() + "/host_notes.txt"; }
std::string TowerManned() { return TestFolder() + "/tower_manned"; }    // the host's word: the client may come
std::string PurseCounted() { return TestFolder() + "/purse_counted"; }  // the client's: the coin may come

void Say(const std::string& word) { std::ofstream{word}; }
bool Heard(const std::string& word) { return std::filesystem::exists(word); }

/// What one peer saw, in the order of the file.
struct Seen {
  std::string landscape;
  std::string posts;         ///< At the catch-up.
  int purse = -1;            ///< The client's monarch's, as the client left.
  std::vector<float> winds;  ///< At each frame from the catch-up on (the host's until it ends).
  bool generated = false;    ///< Whether the client laid out an island while joined.
};
Seen seen;
Playtest* session = nullptr;
int caughtUpFrames = 0;

// The host raises and mans a tower in the dark before dawn, and holds the clock there.
bool raised = false;
bool coinDropped = false;
bool clientHasLeft = false;
int framesSinceLeaving = 0;
void HostPlays() {
  if (!Managers::InstExists() || !session->game().isPlaying()) return;
  Dominion& realm = *Managers::Inst()->dominion;
  if (!std::exchange(raised, true)) {
    Managers::Inst()->director->PauseTime();
    RaiseATowerAndItsArchers(session->game());
  }
  if (!Heard(TowerManned()) && ArcherPosts().find("as a soldier") != std::string::npos) Say(TowerManned());
  if (!NetworkBigBoss::HasClientCaughtUp() && caughtUpFrames == 0) return;
  if (caughtUpFrames++ == 0) {
    seen.landscape = Landscape();
    seen.posts = ArcherPosts();
  }
  seen.winds.push_back(Managers::Inst()->world->Wind());
  if (caughtUpFrames >= CoinFrame && !coinDropped && Heard(PurseCounted()) && realm.playerTwo) {
    coinDropped = true;
    const Ref<SceneObject> coin = session->game().Spawn("Prefabs/Objects/Coin", realm.playerTwo->x());
    coin->setY(coin->y() + 1.f);
  }
  if (!clientHasLeft && realm.playerTwo) seen.purse = realm.playerTwo->wallet()->coins();
  clientHasLeft = clientHasLeft || !NetworkBigBoss::IsClientPresent();
  // A client at a quicker pace may have seen its wind come to rest where the host's is still on its way.
  const bool windRests = seen.winds.size() > 1 && seen.winds.back() == seen.winds[seen.winds.size() - 2];
  if (clientHasLeft && ++framesSinceLeaving >= 90 && windRests) Application::Quit();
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
std::optional<int> purseChanged;  // the first frame at which the client's purse held more than before the coin
std::optional<int> windTurned;    // the first frame at which the client's wind moved
bool windRested = false;          // since it turned
float steepestWind = 0.f;         // the most that it changed in a second
bool leaving = false;
void ClientPlays() {
  if (!NetworkBigBoss::HasClientCaughtUp() || !Managers::InstExists()) return;
  const float wind = Managers::Inst()->world->Wind();
  if (!seen.winds.empty())
    steepestWind = std::max(steepestWind, std::abs(wind - seen.winds.back()) / Time::deltaTime());
  if (!windTurned && !seen.winds.empty() && wind != seen.winds.front()) windTurned = caughtUpFrames;
  if (windTurned && caughtUpFrames > *windTurned && wind == seen.winds.back()) windRested = true;
  seen.winds.push_back(wind);
  switch (++caughtUpFrames) {
    case 1:
      seen.landscape = Landscape();
      seen.posts = ArcherPosts();
      break;
    case BeforeFrame:
      purseBefore = session->game().monarch()->wallet()->coins();
      Say(PurseCounted());
      break;
    default: break;
  }
  const int purse = session->game().monarch()->wallet()->coins();
  if (caughtUpFrames > BeforeFrame && !purseChanged && purse != purseBefore) purseChanged = caughtUpFrames;
  if (purseChanged && caughtUpFrames == *purseChanged + CoinCounted) purseAfter = purse;
  const bool done = caughtUpFrames >= LeaveFrame && windTurned && caughtUpFrames > *windTurned + WindFollowed &&
                    windRested && purseAfter != -1;
  // Its last look is at the tower, once the frames that it counts no longer matter.
  if (done && !leaving) {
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
    Playtest::Options options = IdleIn("host", 3.f);
    options.hostPort = SessionPort;
    Playtest play(options);
    session = &play;
    play.game().OnFrame.Subscribe(&HostPlays);
    const bool clean = play.Run().faults == 0;
    Write(seen);
    _exit(clean ? 0 : 1);
  }

  // The host listens once its island is built, and mans its tower meanwhile.
  for (int waited = 0; waited < 1200 && !Heard(TowerManned()); ++waited) usleep(100'000);
  Road road;
  Log::OnEntry().Subscribe(&seen, [](const Log::Entry& entry) {
    const bool joined = NetworkBigBoss::IsOnline() && !NetworkBigBoss::HasWorldAuth();
    if (joined && entry.message.starts_with("Generating with seed")) seen.generated = true;
  });
  Playtest::Options options = IdleIn("client", 2.f);  // its stay ends there, whatever it has seen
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
  // It turns with the host's, which comes to rest at each target. The client learns no target before the host's next
  // one, so their winds differ until both have reached it: where the client's first comes to rest, the host's did.
  const auto restsAt = [](const std::vector<float>& winds, size_t from) -> std::optional<float> {
    for (size_t frame = std::max<size_t>(from, 1); frame < winds.size(); ++frame)
      if (winds[frame] == winds[frame - 1]) return winds[frame];
    return std::nullopt;
  };
  const std::optional<float> clientRest = restsAt(seen.winds, size_t(*windTurned) + 1);
  ASSERT_TRUE(clientRest) << "the client's wind did not come to rest";
  bool hostRestedThere = false;
  for (size_t frame = 1; frame < hosts.winds.size(); ++frame)
    hostRestedThere |=
        hosts.winds[frame] == hosts.winds[frame - 1] && std::abs(hosts.winds[frame] - *clientRest) < 1e-4f;
  EXPECT_TRUE(hostRestedThere) << "the client's wind came to rest at " << *clientRest << ", where the host's never did";

  ASSERT_NE(purseAfter, -1) << "the host's coin never reached the client's purse";
  EXPECT_EQ(purseAfter - purseBefore, 1) << "the coin went into the client's purse once";
  EXPECT_EQ(seen.purse, hosts.purse) << "the peers disagree on the client's purse";
  ROAD_ENDS(road);
}

}  // namespace
