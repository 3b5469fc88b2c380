#include <fstream>
#include <map>
#include <set>

#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "common/scene/pool_manager.h"
#include "common/units/util.h"
#include "economy/hermits/hermit.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "net/network_big_boss.h"
#include "net/network_compression.h"
#include "net/network_postbox.h"
#include "net/pool_records.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "scenarios/long/coop_session.h"
#include "wildlife/guide/ghost.h"
#include "wildlife/guide/ghost_hint_data.h"

namespace {

constexpr uint16_t SessionPort = 38410;
constexpr int GrassPool = 400;
// Each peer's guide leads its own monarch, and so stands elsewhere.
constexpr std::array GhostPools{460, 461};

// At most: each peer stops once its part is done. The host waits for a client that is slow to come.
Playtest::Options SteadyIn(const std::string& folder, float days) { return CoopPeer(folder, "steady", 4, days); }

std::string HostNotes() { return TestFolder() + "/host_notes.txt"; }

/// What one peer saw, written down by the host and compared by the client's process.
struct Seen {
  std::map<int, std::pair<float, bool>> spawned;  ///< Each synced instance at the catch-up: x and facing right.
  std::vector<std::string> hints;                 ///< The hints shown, in order, each change once.
  std::map<int, int> pools;                       ///< The pool of each.
  std::array<std::string, 2> looks;               ///< Each monarch's ruler, colours, steed, crown and passenger.
  int clientGrass = -1;                           ///< The net id of the client's grass.
  int grassSpawns = 0;                            ///< How often this peer spawned it.
  bool grassMirrored = false, grassParked = false, grassGone = false, leftoversGone = false;
};
Seen seen;
int caughtUpFrames = 0;

void WatchHints() {
  for (const Ref<Ghost>& ghost : Scenes::FindComponents<Ghost>()) {
    const Ref<GhostHintData> hint = ghost->CurrentHintData();
    if (hint && (seen.hints.empty() || seen.hints.back() != hint->name())) seen.hints.push_back(hint->name());
  }
}

void NoteCatchup() {
  for (const PoolStatus& status : Managers::Inst()->pools->GetPoolStatuses()) {
    for (const PoolItemStatus& item : status.items) {
      if (!item.itemActive || std::ranges::find(GhostPools, status.poolID) != GhostPools.end()) continue;
      seen.spawned[item.dynSyncID] = {item.posX, item.facingRight};
      seen.pools[item.dynSyncID] = status.poolID;
    }
  }
}

std::string Looks(const Ref<Player>& monarch) {
  const CoatOfArms& arms = CampaignSaveData::current()->coatOfArms();
  // Colours travel as a byte a channel.
  const auto colour = [](Color c) {
    const std::array<uint8_t, 4> bytes = NetworkCompression::Downcast(c);
    return Format("{0},{1},{2}", bytes[0], bytes[1], bytes[2]);
  };
  const Ref<Steed> steed = monarch->steed();
  return Format("ruler {0} skin {1} colours {2} {3} {4} steed {5} under {6} crown {7} crowned {8} passenger {9}",
                static_cast<int>(monarch->model()), colour(monarch->skinColor()), colour(arms.primaryColor),
                colour(arms.secondaryColor), colour(arms.emblemColor), steed ? static_cast<int>(steed->steedType) : -1,
                steed ? NetworkPostbox::GetNetID(steed->object(), CRPCType::Dynamic) : -1,
                static_cast<int>(monarch->CrownType()), monarch->hasCrown,
                monarch->passenger ? static_cast<int>(monarch->passenger->hermitType) : -1);
}

void NoteLooks() {
  const Ref<Dominion> dominion = Managers::Inst()->dominion;
  seen.looks = {Looks(dominion->playerOne), Looks(dominion->playerTwo)};
}

void CountGrassSpawns(Ref<SceneObject> grass) {
  const int id = NetworkPostbox::GetNetID(grass);
  if (!NetworkPostbox::IsHostNetId(id) && (seen.clientGrass == -1 || seen.clientGrass == id)) {
    seen.clientGrass = id;
    ++seen.grassSpawns;
  }
}

Ref<Pool> Grass() { return Managers::Inst()->pools->GetPoolBySyncID(GrassPool); }

// The host notes what it has at the catch-up, follows the client's grass, and looks for what the client left behind.
bool clientHasLeft = false;
int framesSinceLeaving = 0;
void HostWatches() {
  WatchHints();
  if (!Managers::InstExists() || !Grass()) return;
  if (caughtUpFrames == 0 && NetworkBigBoss::HasClientCaughtUp()) {
    NoteCatchup();
    Grass()->onSpawnDelegates.Subscribe(&CountGrassSpawns);
  }
  if (caughtUpFrames > 0 && !clientHasLeft) {
    clientHasLeft = !NetworkBigBoss::IsClientPresent();
    if (const Ref<SceneObject> grass = NetworkPostbox::GetObjectFromID(seen.clientGrass, CRPCType::Dynamic)) {
      seen.grassMirrored |= grass->activeSelf();
      seen.grassParked |= seen.grassMirrored && !grass->activeSelf();
    }
  }
  // At its sixtieth frame with the client, or at its last one where the client, at a pace of its own, leaves sooner.
  if (NetworkBigBoss::HasClientCaughtUp() && ++caughtUpFrames <= 60) NoteLooks();
  if (clientHasLeft && ++framesSinceLeaving == 60) {
    seen.grassGone = !NetworkPostbox::GetObjectFromID(seen.clientGrass, CRPCType::Dynamic);
    seen.leftoversGone = true;
    for (int id = NetworkPostbox::ClientIDOffset; id < NetworkPostbox::ClientIDOffset + 20000; ++id) {
      const Ref<SceneObject> left = NetworkPostbox::GetObjectFromID(id, CRPCType::Dynamic);
      seen.leftoversGone &= !left || left->activeSelf();
    }
  }
  if (framesSinceLeaving == 90) Application::Quit();
}

// The client notes what the catch-up brought, spawns grass and takes it back, and leaves.
Ref<SceneObject> clientGrass;
void ClientActs() {
  if (caughtUpFrames < 600) WatchHints();
  if (!NetworkBigBoss::HasClientCaughtUp() || !Managers::InstExists()) return;
  switch (++caughtUpFrames) {
    case 1:
      NoteCatchup();
      Grass()->onSpawnDelegates.Subscribe(&CountGrassSpawns);
      break;
    case 60: NoteLooks(); break;
    case 120: clientGrass = Grass()->FastSpawn(Vector3(4.f, Util::GroundY, 0.f)); break;
    case 360: Pool::Despawn(clientGrass); break;
    case 600:
      NetworkBigBoss::Instance()->Disconnect();
      Application::Quit();
      break;
    default: break;
  }
}

void Write(const Seen& notes) {
  std::ofstream out(HostNotes());
  out << notes.looks[0] << "\n" << notes.looks[1] << "\n";
  out << notes.clientGrass << " " << notes.grassSpawns << " " << notes.grassMirrored << " " << notes.grassParked << " "
      << notes.grassGone << " " << notes.leftoversGone << "\n";
  out << notes.spawned.size() << "\n";
  for (const auto& [id, place] : notes.spawned) out << id << " " << place.first << " " << place.second << "\n";
  for (const std::string& hint : notes.hints) out << hint << "\n";
}

Seen Read() {
  Seen notes;
  std::ifstream in(HostNotes());
  for (std::string& looks : notes.looks) std::getline(in, looks);
  size_t count = 0;
  in >> notes.clientGrass >> notes.grassSpawns >> notes.grassMirrored >> notes.grassParked >> notes.grassGone >>
      notes.leftoversGone >> count;
  for (size_t i = 0; i < count; ++i) {
    int id = 0;
    float x = 0.f;
    bool right = false;
    in >> id >> x >> right;
    notes.spawned[id] = {x, right};
  }
  in >> std::ws;
  for (std::string hint; std::getline(in, hint);) notes.hints.push_back(hint);
  return notes;
}

// A client joins a host of a new island, plays a little and leaves. It must see what the host has: every synced
// instance, both monarchs as the host dresses them, on their steeds, and the guide's hints. What it spawns and takes
// back shows on the host once each way, and what it leaves idle on the host goes with it.
TEST(CoopJoin, TheClientSeesTheHostsWorldAndTakesItsOwnAlongWhenItLeaves) {
  HostNotes();  // one folder for both peers, made before they part
  CoopSession coop(SessionPort,
                   {.options = SteadyIn("host", 3.f), .onFrame = &HostWatches, .verdict = [](const Report& report) {
                      Write(seen);
                      return report.faults == 0 ? 0 : 1;
                    }});
  coop.Join(SteadyIn("client", 1.f), &ClientActs);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  const Seen hosts = Read();
  ASSERT_GE(caughtUpFrames, 600) << "the client did not play long enough";

  EXPECT_FALSE(hosts.spawned.empty());
  for (const auto& [id, place] : hosts.spawned) {
    ASSERT_TRUE(seen.spawned.contains(id)) << "instance " << id << " did not reach the client";
    EXPECT_NEAR(seen.spawned[id].first, place.first, 0.15f) << "instance " << id << " of pool " << seen.pools[id];
    EXPECT_EQ(seen.spawned[id].second, place.second) << "instance " << id << " faces the other way";
  }

  for (const int id : {0, 1}) {
    EXPECT_EQ(seen.looks[id], hosts.looks[id]) << "monarch " << id + 1 << " looks otherwise on the client";
    EXPECT_EQ(seen.looks[id].find("steed -1"), std::string::npos) << "monarch " << id + 1 << " has no steed";
  }

  ASSERT_FALSE(seen.hints.empty()) << "the client's guide showed nothing";
  for (const std::string& hint : seen.hints) {
    EXPECT_NE(std::ranges::find(hosts.hints, hint), hosts.hints.end()) << "the host never showed " << hint;
  }

  EXPECT_NE(seen.clientGrass, -1);
  EXPECT_EQ(hosts.clientGrass, seen.clientGrass) << "the host knows the client's grass under another id";
  EXPECT_EQ(seen.grassSpawns, 1) << "the client's grass came back to it";
  EXPECT_EQ(hosts.grassSpawns, 1);
  EXPECT_TRUE(hosts.grassMirrored) << "the grass did not appear on the host";
  EXPECT_TRUE(hosts.grassParked) << "taking it back did not reach the host";
  EXPECT_TRUE(hosts.grassGone) << "the host kept the client's idle grass";
  EXPECT_TRUE(hosts.leftoversGone) << "the host kept other idle instances of the client";
  ROAD_ENDS(coop.road);
}

}  // namespace
