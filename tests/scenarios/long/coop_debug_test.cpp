#include "debug/debug_tools.h"
#include "debug/panels/debug_saves_panel.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "scenarios/long/coop_peers.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/projectiles/falling_volcano_rock.h"

namespace {

constexpr uint16_t SessionPort = 37395;

int rocksAtOnce = 0;
int onlineFrames = 0;
void CountRocks() {
  const auto falling =
      std::ranges::count_if(Scenes::FindComponents<FallingVolcanoRock>(),
                            [](const Ref<FallingVolcanoRock>& rock) { return rock->isActiveAndEnabled(); });
  rocksAtOnce = std::max(rocksAtOnce, static_cast<int>(falling));
}

// The client asks for a pooled template; the host makes it from its pool.
void ClientSpawnsOnce() {
  CountRocks();
  if (!NetworkBigBoss::IsOnline() || !Managers::InstExists() || !Managers::Inst()->dominion) return;
  if (!Managers::Inst()->dominion->playerTwo) return;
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
  Road road;
  std::optional<TechnologyAge> tech;
  const int host = PlayCoop(
      SessionPort, SteadyPeerIn("host", 3, 0.15f), SteadyPeerIn("client", 3, 0.15f), &HostUnlocksIron,
      &ClientSpawnsOnce, [] { return rocksAtOnce != 1 ? 2 : 0; },
      [&] {
        const CampaignSaveData* campaign = CampaignSaveData::current();
        if (campaign) tech = campaign->FurthestUnlockedTech();
      });
  ROAD_SKIPS_IF_BLOCKED(road);

  EXPECT_EQ(host, 0) << "-1: the host did not exit; 1: it logged a fault; 2: it did not make exactly one rock";
  EXPECT_EQ(rocksAtOnce, 1) << "the client saw it once";
  EXPECT_EQ(tech, TechnologyAge::Iron) << "the client's campaign";
  ROAD_ENDS(road);
}

}  // namespace
