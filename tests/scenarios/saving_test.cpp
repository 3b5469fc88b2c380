#include <filesystem>

#include "flow/game.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "saves/filer.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "scenarios/road.h"

namespace {

namespace fs = std::filesystem;

TEST(Saving, ASaveCalledWithoutArgumentsWritesTheIslandAndTheGlobalRecord) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  const GlobalSaveData& global = *GlobalSaveData::loaded();
  const fs::path globalFile = Filer::folder() / GlobalSaveData::filename();
  const fs::path islandFile = Filer::folder() / IslandSaveData::GetFilePropsForLand(
                                                    global.currentCampaign(), CampaignSaveData::current()->currentLand,
                                                    global.currentChallenge())
                                                    .filename;
  fs::remove(globalFile);
  fs::remove(islandFile);

  const auto& save = game->managers()->game->saveGameWithFailurePrompt;
  (void)save->Start();
  ASSERT_TRUE(game->RunUntil([&] { return save->completed(); }, 10.f));
  EXPECT_TRUE(fs::exists(globalFile));
  EXPECT_TRUE(fs::exists(islandFile));
  ROAD_ENDS(road);
}

}  // namespace
