#include <sys/wait.h>
#include <unistd.h>

#include "debug/debug_tools.h"
#include "debug/panels/debug_saves_panel.h"
#include "net/network_big_boss.h"
#include "playtest/playtest.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/projectiles/falling_volcano_rock.h"

namespace {

constexpr uint16_t SessionPort = 37395;

Playtest::Options SteadyIn(const std::string& folder) {
  Playtest::Options options;
  options.game = Scenario::InTestHome({.seed = 3, .biome = 0});
  options.game.home = TestFolder() + "/" + folder;
  options.player = "steady";
  options.days = 0.15f;
  return options;
}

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
  const pid_t host = fork();
  ASSERT_NE(host, -1);
  if (host == 0) {
    Playtest::Options options = SteadyIn("host");
    options.hostPort = SessionPort;
    Playtest session(options);
    session.game().OnFrame.Subscribe(&HostUnlocksIron);
    const bool clean = session.Run().faults == 0;
    _exit(!clean ? 1 : rocksAtOnce != 1 ? 2 : 0);
  }

  sleep(3);  // the host listens once its island is built
  Road road;
  Playtest::Options options = SteadyIn("client");
  options.joinAddress = Format("127.0.0.1:{0}", SessionPort);
  Playtest client(options);
  client.game().OnFrame.Subscribe(&ClientSpawnsOnce);
  client.Run();
  const CampaignSaveData* campaign = CampaignSaveData::current();
  const std::optional<TechnologyAge> tech = campaign ? std::optional(campaign->FurthestUnlockedTech()) : std::nullopt;
  int status = 0;
  waitpid(host, &status, 0);
  ROAD_SKIPS_IF_BLOCKED(road);

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 1) << "the host logged a fault";
  EXPECT_NE(WEXITSTATUS(status), 2) << "the host did not make exactly one rock";
  EXPECT_EQ(rocksAtOnce, 1) << "the client saw it once";
  EXPECT_EQ(tech, TechnologyAge::Iron) << "the client's campaign";
  ROAD_ENDS(road);
}

}  // namespace
