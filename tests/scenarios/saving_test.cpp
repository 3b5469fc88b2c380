#include <filesystem>

#include "engine/os/files.h"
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
  EXPECT_EQ(globalFile.parent_path().filename(), "Release");
  EXPECT_EQ(globalFile.filename(), "global-v35");
  EXPECT_EQ(islandFile.filename(), "island-v35-c0-l0");
  const std::string globalJson = Files::ReadText(globalFile);
  EXPECT_TRUE(globalJson.starts_with("{\"")) << "JSON";
  EXPECT_EQ(globalJson.find_first_of("\n\t"), std::string::npos) << "compact";
  const Bytes island = Files::Read(islandFile);
  ASSERT_GE(island.size(), 2u);
  EXPECT_EQ(island[0], 0x1f) << "gzip";
  EXPECT_EQ(island[1], 0x8b);
  ROAD_ENDS(road);
}

}  // namespace
