#include <fstream>

#include "common/scene/managers.h"
#include "engine/input/input.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "scenarios/long/coop_session.h"

namespace {

constexpr uint16_t SessionPort = 38414;

// 0.6 days at most: each peer stops once its part is done.
Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 6, 0.6f); }

int caughtUpFrames = 0;

struct FreeSteed {
  SteedType type;
  const char* path;
  float spawnX, movedX;
};
constexpr std::array<FreeSteed, 2> FreeSteeds{{
    {SteedType::P2Kelpie, "Prefabs/Steeds/Kelpie P2", 4.f, 9.f},
    {SteedType::P2Reindeer_Frostreach, "Prefabs/Steeds/Reindeer_frostreach P2", -4.f, -9.f},
}};

Ref<Steed> FreeSteedOf(SteedType type) {
  for (const Ref<Steed>& steed : Scenes::FindComponents<Steed>()) {
    if (steed->steedType == type && steed->CurrentMode() == SteedMode::Free) return steed;
  }
  return nullptr;
}

// Each steed that the client's monarch rides in turn, as one peer sees it.
std::vector<SteedType> mounted;
void NoteMount(const Ref<Player>& partner) {
  const Ref<Steed> steed = partner ? partner->steed() : nullptr;
  if (steed && (mounted.empty() || mounted.back() != steed->steedType)) mounted.push_back(steed->steedType);
}

std::string HostNotes() { return TestFolder() + "/host_mounts.txt"; }

// The host frees both steeds on its island before the client joins, and later moves them.
bool spawned = false;
void HostPlaces() {
  if (!spawned && CoopSession::Peer().game().isPlaying()) {
    spawned = true;
    // The fire is lit before the client comes, which opens the island's payables.
    CoopSession::LightTheFire();
    // As a shrine releases one: under the fixed id of its type.
    for (const FreeSteed& free : FreeSteeds) {
      CoopSession::Peer().game().Spawn(free.path, free.spawnX)->GetComponent<Steed>()->RegisterWithFixedId();
    }
  }
  if (caughtUpFrames > 0 && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (!NetworkBigBoss::HasClientCaughtUp()) return;
  NoteMount(Managers::Inst()->dominion->playerTwo);
  if (++caughtUpFrames == 120) {
    for (const FreeSteed& free : FreeSteeds) {
      if (const Ref<Steed> steed = FreeSteedOf(free.type)) steed->setX(free.movedX);
    }
  }
}

void HoldPay(bool held) { Input::Feed::Key(KeyCode::S, held); }

// The client's monarch buys the next free steed: at its pay point, with coins to spare.
size_t buying = 0;
void BuyNextSteed(const Ref<Player>& mine) {
  const Ref<Steed> steed = buying < FreeSteeds.size() ? FreeSteedOf(FreeSteeds[buying].type) : nullptr;
  if (!steed || mine->steed() == steed) return HoldPay(false);
  if (caughtUpFrames % 30 == 0) {
    CoopSession::Peer().game().Teleport(steed->PlayerPayPoint());
    CoopSession::Peer().game().SetCoins(20);
  }
  HoldPay(caughtUpFrames % 30 > 2);  // pressed anew after each move
}

// The client finds both steeds under their own ids and sees them move with the host's; then it mounts one after the
// other.
std::vector<int> ids;
std::vector<float> followedTo;
int lastFrame = 2400;
void ClientWatches() {
  if (!NetworkBigBoss::HasClientCaughtUp() || !Managers::InstExists()) return;
  ++caughtUpFrames;
  for (const FreeSteed& free : FreeSteeds) {
    const Ref<Steed> steed = FreeSteedOf(free.type);
    if (caughtUpFrames == 60) ids.push_back(steed ? NetworkPostbox::GetNetID(steed->object(), CRPCType::Dynamic) : -1);
    if (caughtUpFrames == 420) followedTo.push_back(steed ? steed->x() : 0.f);
  }
  const Ref<Player> mine = CoopSession::Peer().game().monarch();
  NoteMount(mine);
  if (caughtUpFrames > 420 && buying < FreeSteeds.size()) {
    if (mine->steed() && mine->steed()->steedType == FreeSteeds[buying].type) ++buying;
    BuyNextSteed(mine);
    if (buying == FreeSteeds.size()) lastFrame = caughtUpFrames + 120;  // for the host to see the last one
  }
  if (caughtUpFrames == lastFrame) {
    CoopSession::Leave();
  }
}

// Free steeds of both types that once shared one id stand on one island. A joining client gets each under its own
// id, sees each follow the host's copy, and can mount each, as the host sees too.
TEST(CoopSteeds, FreeSteedsOfBothLateTypesReachTheClientUnderTheirOwnIdsAndFollowTheHost) {
  HostNotes();  // one folder for both peers, made before they part
  CoopSession coop(SessionPort,
                   {.options = IdleIn("host"), .onFrame = &HostPlaces, .verdict = [](const Report& report) {
                      std::ofstream notes(HostNotes());
                      for (const SteedType type : mounted) notes << static_cast<int>(type) << "\n";
                      return report.faults == 0 ? 0 : 1;
                    }});
  coop.Join(IdleIn("client"), &ClientWatches);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  ASSERT_GE(caughtUpFrames, 420) << "the client did not play long enough";
  EXPECT_EQ(ids, (std::vector<int>{980, 981}));
  ASSERT_EQ(followedTo.size(), 2u);
  for (int index = 0; index < 2; ++index) {
    EXPECT_NEAR(followedTo[index], FreeSteeds[index].movedX, 1.5f) << FreeSteeds[index].path << " did not follow";
  }

  ASSERT_EQ(mounted.size(), 3u) << "the client's monarch did not mount both";
  EXPECT_EQ(mounted[1], FreeSteeds[0].type);
  EXPECT_EQ(mounted[2], FreeSteeds[1].type);
  std::vector<SteedType> hosts;
  std::ifstream notes(HostNotes());
  for (int type = 0; notes >> type;) hosts.push_back(static_cast<SteedType>(type));
  EXPECT_EQ(hosts, mounted) << "the host saw other mounts";

  ROAD_ENDS(coop.road);
}

}  // namespace
