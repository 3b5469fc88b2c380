#include "common/scene/managers.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "playtest/playtest.h"
#include "scenarios/long/coop_session.h"

namespace {

constexpr uint16_t SessionPort = 38414;

// 0.6 days at most: each peer stops once its part is done.
Playtest::Options IdleIn(const std::string& folder) { return CoopPeer(folder, "idle", 6, 0.6f); }

Playtest* session = nullptr;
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

// The host frees both steeds on its island before the client joins, and later moves them.
bool spawned = false;
void HostPlaces() {
  if (!spawned && session->game().isPlaying()) {
    spawned = true;
    // As a shrine releases one: under the fixed id of its type.
    for (const FreeSteed& free : FreeSteeds) {
      session->game().Spawn(free.path, free.spawnX)->GetComponent<Steed>()->RegisterWithFixedId();
    }
  }
  if (caughtUpFrames > 0 && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (!NetworkBigBoss::HasClientCaughtUp()) return;
  if (++caughtUpFrames == 120) {
    for (const FreeSteed& free : FreeSteeds) {
      if (const Ref<Steed> steed = FreeSteedOf(free.type)) steed->setX(free.movedX);
    }
  }
}

// The client finds both steeds under their own ids and sees them move with the host's.
std::vector<int> ids;
std::vector<float> followedTo;
void ClientWatches() {
  if (!NetworkBigBoss::HasClientCaughtUp() || !Managers::InstExists()) return;
  ++caughtUpFrames;
  for (const FreeSteed& free : FreeSteeds) {
    const Ref<Steed> steed = FreeSteedOf(free.type);
    if (caughtUpFrames == 60) ids.push_back(steed ? NetworkPostbox::GetNetID(steed->object(), CRPCType::Dynamic) : -1);
    if (caughtUpFrames == 420) followedTo.push_back(steed ? steed->x() : 0.f);
  }
  if (caughtUpFrames == 420) {
    NetworkBigBoss::Instance()->Disconnect();
    Application::Quit();
  }
}

// Free steeds of both types that once shared one id stand on one island. A joining client gets each under its own
// id and sees each follow the host's copy.
TEST(CoopSteeds, FreeSteedsOfBothLateTypesReachTheClientUnderTheirOwnIdsAndFollowTheHost) {
  CoopSession coop(SessionPort, {.options = IdleIn("host"), .prepare = [](Playtest& host) {
                                   session = &host;
                                   host.game().OnFrame.Subscribe(&HostPlaces);
                                 }});
  coop.Join(IdleIn("client"), [](Playtest& client) {
    session = &client;
    client.game().OnFrame.Subscribe(&ClientWatches);
  });
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  ASSERT_GE(caughtUpFrames, 420) << "the client did not play long enough";
  EXPECT_EQ(ids, (std::vector<int>{980, 981}));
  ASSERT_EQ(followedTo.size(), 2u);
  for (int index = 0; index < 2; ++index) {
    EXPECT_NEAR(followedTo[index], FreeSteeds[index].movedX, 1.5f) << FreeSteeds[index].path << " did not follow";
  }

  ROAD_ENDS(coop.road);
}

}  // namespace
