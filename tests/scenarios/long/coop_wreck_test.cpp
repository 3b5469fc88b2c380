#include "buildings/construction/workable_building.h"
#include "buildings/walls/wall.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "economy/payable_upgrade.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "scenarios/long/coop_session.h"
#include "units/damageable.h"

namespace {

constexpr uint16_t SessionPort = 37502;
// Frames of the host's from the client's catch-up. The peers go at their own paces, so the client follows what it sees
// of the host's world rather than frames of its own.
constexpr int FellFrame = 60;      // the second wall falls
constexpr int LookFrame = 240;     // the host notes the wrecks
constexpr int RebuiltFrame = 300;  // and rebuilds them
constexpr int LastFrame = 720;     // and notes the walls that stand there

// At most: each peer stops once its part is done. The host waits for a client that is slow to come.
Playtest::Options IdleIn(const std::string& folder, float days) { return CoopPeer(folder, "idle", 5, days); }

std::string HostNotes() { return TestFolder() + "/host_wrecks.txt"; }

int SemiStaticID(const Ref<SceneObject>& object) { return NetworkPostbox::GetNetID(object, CRPCType::SemiStatic); }

std::vector<Ref<SceneObject>> Wrecks() {
  std::vector<Ref<SceneObject>> wrecks;
  for (const Ref<PayableUpgrade>& upgrade : Scenes::FindComponents<PayableUpgrade>()) {
    if (upgrade->CompareTag(Tags::WallWreck)) wrecks.push_back(upgrade->object());
  }
  std::ranges::sort(wrecks, {}, [](const Ref<SceneObject>& wreck) { return wreck->x(); });
  return wrecks;
}

/// The wrecks, then the walls, each with its net id and where it stands.
std::string Describe(const std::vector<Ref<SceneObject>>& objects) {
  std::string seen;
  for (const Ref<SceneObject>& object : objects)
    seen += Format("{0} {1} at {2:0.0}\n", SemiStaticID(object), object->name(), object->x());
  return seen;
}

std::vector<Ref<SceneObject>> Walls() {
  std::vector<Ref<SceneObject>> walls;
  for (const Ref<Wall>& wall : Managers::Inst()->dominion->walls()) walls.push_back(wall->object());
  std::ranges::sort(walls, {}, [](const Ref<SceneObject>& wall) { return wall->x(); });
  return walls;
}

void Fell(const Ref<Wall>& wall) {
  if (!wall) return;
  const Ref<Damageable> damageable = wall->GetComponent<Damageable>();
  damageable->ReceiveDamage(damageable->GetActualHp() + 1, nullptr, DamageSource::Troll);
}

int caughtUpFrames = 0;
std::string wrecksSeen, wallsSeen;

// The foundation of a wall nearest the camp on the side of `side`.
Ref<PayableUpgrade> Foundation(float side) {
  Ref<PayableUpgrade> nearest;
  for (const Ref<PayableUpgrade>& upgrade : Scenes::FindComponents<PayableUpgrade>()) {
    if (!upgrade->CompareTag(Tags::WallFoundation) || upgrade->x() * side <= 0.f) continue;
    if (!nearest || std::abs(upgrade->x()) < std::abs(nearest->x())) nearest = upgrade;
  }
  return nearest;
}

// Before the client comes, the host raises a wall on each side and fells the one on the left; it fells the other while
// the client is there. Later it rebuilds both wrecks, which the client hears of through their own calls.
int hostFrames = 0;
void HostFells() {
  if (!CoopSession::Peer().game().isPlaying()) return;
  switch (++hostFrames) {
    case 1:
      CoopSession::LightTheFire();
      for (const float side : {-1.f, 1.f}) {
        if (const Ref<PayableUpgrade> foundation = Foundation(side)) foundation->FakePay();
      }
      break;
    case 10:
      for (const Ref<SceneObject>& wall : Walls())
        wall->GetComponentInChildren<WorkableBuilding>(true)->CompleteConstruction();
      break;
    case 20: Fell(Walls().front()->GetComponent<Wall>()); break;
    default: break;
  }
  if (caughtUpFrames >= LastFrame && !NetworkBigBoss::IsClientPresent()) return Application::Quit();
  if (caughtUpFrames == 0 && !NetworkBigBoss::HasClientCaughtUp()) return;
  ++caughtUpFrames;
  if (caughtUpFrames == FellFrame) Fell(Walls().back()->GetComponent<Wall>());
  if (caughtUpFrames == LookFrame) wrecksSeen = Describe(Wrecks());
  if (caughtUpFrames == RebuiltFrame) {
    for (const Ref<SceneObject>& wreck : Wrecks()) wreck->GetComponent<PayableUpgrade>()->FakePay();
  }
  if (caughtUpFrames == LastFrame) wallsSeen = Describe(Walls());
}

// The client notes the two wrecks once the second has fallen, and the walls once both stand again, and then leaves.
int framesSinceRebuilt = 0;
void ClientWatches() {
  if (!Managers::InstExists() || !NetworkBigBoss::HasClientCaughtUp()) return;
  ++caughtUpFrames;
  if (wrecksSeen.empty() && Wrecks().size() == 2) wrecksSeen = Describe(Wrecks());
  if (!wrecksSeen.empty() && wallsSeen.empty() && Wrecks().empty() && Walls().size() == 2)
    wallsSeen = Describe(Walls());
  if (!wallsSeen.empty() && ++framesSinceRebuilt == 30) CoopSession::Leave();
}

// A wall that fell before the client came and one that falls while it is there: each wreck has one id on both peers,
// and when the host rebuilds them, the client hears it through that id and rebuilds them too. No call of a felled wall
// comes after its fall, when the client's wall is gone.
TEST(CoopWreck, AWallsWreckHasOneIdOnBothPeersAndHearsTheHostsRebuilding) {
  HostNotes();  // one folder for both peers, made before they part
  CoopSession coop(SessionPort, {.options = IdleIn("host", 3.f),
                                 .onFrame = &HostFells,
                                 .verdict = LeaveNotes(HostNotes(), [] { return wrecksSeen + wallsSeen; })});
  coop.Join(IdleIn("client", 1.f), &ClientWatches);
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_EQ(host, 0) << "the host logged a fault";
  ASSERT_FALSE(wallsSeen.empty()) << "the client did not see the walls rebuilt, after " << caughtUpFrames << " frames";
  // Two wrecks, then the two walls rebuilt from them, each with its id and place.
  const std::string hosts = ReadNotes(HostNotes());
  ASSERT_THAT(hosts, testing::MatchesRegex("([0-9]+ WallWreck1 at .*\n){2}([0-9]+ Wall1 at .*\n){2}"))
      << "the host did not leave two wrecks and rebuild them";
  EXPECT_EQ(wrecksSeen + wallsSeen, hosts) << "the peers' wrecks or rebuilt walls differ";
  for (const Log::Entry& entry : coop.road.entries()) {
    const bool isForAnUnknownWall = entry.message.find("for SemiStatic obj") != std::string::npos &&
                                    entry.message.find("no object with that ID was registered") != std::string::npos;
    EXPECT_FALSE(isForAnUnknownWall) << entry.message;
  }
  ROAD_ENDS(coop.road);
}

}  // namespace
