/*
 * Two peers play one session: the client spawns a pooled rock and the host sets the tech age to
 * iron, each from its frame callback. Both callbacks first update the peak number of active rocks,
 * held separately by each peer. The host's peak comes back only through its exit status, while the
 * test reads the client's directly.
 */
#include "debug/debug_tools.h"
#include "debug/panels/debug_saves_panel.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "scenarios/long/coop_session.h"
#include "units/projectiles/falling_volcano_rock.h"

namespace {

constexpr uint16_t SessionPort = 37395;

Playtest::Options SteadyIn(const std::string& folder) { return CoopPeer(folder, "steady", 3, 0.15f); }

int rocksAtOnce = 0;
int onlineFrames = 0;
void CountRocks() {
  // Inactive instances are left out, so a rock parked in the pool does not count.
  const auto falling =
      std::ranges::count_if(Scenes::FindComponents<FallingVolcanoRock>(),
                            [](const Ref<FallingVolcanoRock>& rock) { return rock->isActiveAndEnabled(); });
  // A peak shows two rocks falling together, but not one following another.
  rocksAtOnce = std::max(rocksAtOnce, static_cast<int>(falling));
}

// The client asks for a pooled template; the host makes it from its pool.
void ClientSpawnsOnce() {
  // Counting comes before the guards, since the later returns end nearly every frame early.
  CountRocks();
  if (!NetworkBigBoss::IsOnline() || !Managers::InstExists() || !Managers::Inst()->dominion) return;
  if (!Managers::Inst()->dominion->playerTwo) return;
  // Only frames that pass the guards count, and the equality lets the spawn happen once.
  if (++onlineFrames != 300) return;
  DebugTools::Inst()->SpawnPrefab(Content::Load<SceneObject>("Prefabs/Objects/EruptionRock"), 0.f, Vector3(0.f), true,
                                  -1);
}

// The host unlocks iron, and the client follows.
void HostUnlocksIron() {
  CountRocks();
  if (!NetworkBigBoss::HasClientCaughtUp()) return;
  if (++onlineFrames != 200) return;
  Scenes::FindComponents<DebugSavesPanel>(true).at(0)->SetTechAge(TechnologyAge::Iron);
}

TEST(CoopDebug, AClientsPooledSpawnAppearsOnceOnEachPeerAndTheHostsIronReachesTheClient) {
  CoopSession coop(SessionPort,
                   {.options = SteadyIn("host"), .onFrame = &HostUnlocksIron, .verdict = [](const Report& report) {
                      // A fault outranks a wrong count: a fault with two rocks gives 1, two rocks
                      // alone give 2.
                      return report.faults != 0 ? 1 : rocksAtOnce != 1 ? 2 : 0;
                    }});
  std::optional<TechnologyAge> tech;
  coop.Join(SteadyIn("client"), &ClientSpawnsOnce, [&] {
    // Without a current campaign, tech stays empty and the comparison with Iron fails.
    if (const CampaignSaveData* campaign = CampaignSaveData::current()) tech = campaign->FurthestUnlockedTech();
  });
  const int host = coop.HostStatus();
  ROAD_SKIPS_IF_BLOCKED(coop.road);

  EXPECT_NE(host, -1) << "the host did not end by itself";
  EXPECT_NE(host, 1) << "the host logged a fault";
  EXPECT_NE(host, 2) << "the host did not make exactly one rock";
  EXPECT_EQ(rocksAtOnce, 1) << "the client saw it once";
  EXPECT_EQ(tech, TechnologyAge::Iron) << "the client's campaign";
  ROAD_ENDS(coop.road);
}

}  // namespace
