/*
 * Launches the game, deletes the global and island records from disk, runs the game's own save
 * routine and reads back what it wrote. The global record must be compact JSON and the island
 * record gzipped JSON, and both must hold exactly the expected keys in the expected order.
 */
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/os/files.h"
#include "engine/os/gzip.h"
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
  // ROAD_ENDS returns from the test, skipped or failed, so the code below runs only with a
  // launched game.
  if (!game) ROAD_ENDS(road);

  const GlobalSaveData& global = *GlobalSaveData::loaded();
  const fs::path globalFile = Filer::folder() / GlobalSaveData::filename();
  // The name is built from campaign, land and challenge; the first land of campaign 0 gives
  // island-v35-c0-l0, as checked below.
  const fs::path islandFile = Filer::folder() / IslandSaveData::GetFilePropsForLand(
                                                    global.currentCampaign(), CampaignSaveData::current()->currentLand,
                                                    global.currentChallenge())
                                                    .filename;
  // With both files gone, whatever is read back later must have been written after this point.
  fs::remove(globalFile);
  fs::remove(islandFile);

  const auto& save = game->managers()->game->saveGameWithFailurePrompt;
  (void)save->Start();
  // The save spans frames, so the game has to keep running until the routine reports completion;
  // the files are read only after that.
  ASSERT_TRUE(game->RunUntil([&] { return save->completed(); }, 10.f));
  EXPECT_EQ(globalFile.parent_path().filename(), "Release");
  EXPECT_EQ(globalFile.filename(), "global-v35");
  EXPECT_EQ(islandFile.filename(), "island-v35-c0-l0");
  const std::string globalJson = Files::ReadText(globalFile);
  EXPECT_TRUE(globalJson.starts_with("{\"")) << "JSON";
  // JSON escapes line breaks and tabs inside strings, so a raw one could only come from indented
  // output.
  EXPECT_EQ(globalJson.find_first_of("\n\t"), std::string::npos) << "compact";
  const Bytes island = Files::Read(islandFile);
  ASSERT_GE(island.size(), 2u);
  EXPECT_EQ(island[0], 0x1f) << "gzip";
  EXPECT_EQ(island[1], 0x8b);

  // The keys, in the order of the file format.
  const auto keys = [](const nlohmann::ordered_json& json) {
    // ordered_json keeps the keys as they stand in the file, whereas plain json would sort them by
    // name and hide a changed order.
    std::vector<std::string> names;
    for (const auto& [key, value] : json.items()) names.push_back(key);
    return names;
  };
  EXPECT_THAT(keys(nlohmann::ordered_json::parse(globalJson)),
              testing::ElementsAre("serializedSaveDataVersion", "campaigns", "challenges", "challengeRanks",
                                   "cursedChallengesCompleted", "_currentCampaign", "_currentChallenge",
                                   "currentChallengePlayedInMultiplayer", "_hasCompletedTutorial", "prefs",
                                   "persistentInGameTimers"));
  const nlohmann::ordered_json islandJson = nlohmann::ordered_json::parse(AsText(Gzip::Decompress(island)));
  EXPECT_THAT(keys(islandJson), testing::ElementsAre("playTimeDays", "lastPlayedTimeDays", "repopGrassHack", "biome",
                                                     "savedWithRevisions", "land", "objects", "lastPlayedReign"));
  // Stops the test here if there are no objects, since the next check indexes the first one.
  ASSERT_FALSE(islandJson["objects"].empty());
  EXPECT_THAT(
      keys(islandJson["objects"][0]),
      testing::ElementsAre("name", "parentObject", "hierarchyPath", "prefabPath", "uniqueID", "mode", "createOrder",
                           "linkOrder", "decayHint", "decayResistanceDays", "decayedVersionPrefabPath", "netID",
                           "crpcType", "localPosition", "localScale", "componentData2"));
  ROAD_ENDS(road);
}

}  // namespace
