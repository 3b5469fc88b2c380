// The game saved, quit and launched again: the second launch is a process of its own, as it is for a player.

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "buildings/siege/ballista.h"
#include "enemies/portals/portal.h"
#include "enemies/units/troll.h"
#include "enemies/waves/enemy_blueprint.h"
#include "engine/canvas/text.h"
#include "engine/os/gzip.h"
#include "engine/render/shader.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_postbox.h"
#include "net/raw_peer.h"
#include "powers/puzzles/thor_puzzle.h"
#include "presentation/camera/camera_marshaller.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "reflection/serializer/save_load_result.h"
#include "routine/routine.h"
#include "saves/campaign_save_data.h"
#include "saves/filer.h"
#include "saves/global_save_data.h"
#include "saves/island_save_data.h"
#include "saves/persistent.h"
#include "saves/persistent_registry.h"
#include "saves/prefs_save_data.h"
#include "services/audio/audio_manager.h"
#include "support/relaunch.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"
#include "units/droppables/droppable.h"
#include "world/level/cloner.h"
#include "world/nature/grass.h"

namespace {

namespace fs = std::filesystem;

/// What a relaunch must find again: the saved objects by template, where the walls stand, and the settings.
std::string Survey(const GameDriver& game) {
  std::map<std::string, int> counts;
  std::vector<std::string> standing;
  for (const Ref<Persistent>& persistent : PersistentRegistry::All()) {
    if (!persistent || !persistent->ShouldPersist()) continue;
    if (persistent->GetComponent<Troll>()) continue;  // below
    // A loaded island grows its grass out to the edges again, so patches that were gone at the save come back.
    if (persistent->GetComponent<Grass>()) continue;
    ++counts[persistent->templatePath().empty() ? persistent->name() : persistent->templatePath()];
    if (persistent->CompareTag("Wall"))
      standing.push_back(Format("{0} at {1:0.00}", persistent->templatePath(), persistent->x()));
  }
  std::ranges::sort(standing);
  std::string survey;
  for (const auto& [path, count] : counts) survey += Format("{0} x{1}\n", path, count);
  for (const std::string& wall : standing) survey += wall + "\n";
  // A portal lets its wave out as the clock runs, so the trolls that are out count with those to come.
  size_t trolls = 0;
  for (const Ref<Portal>& portal : Scenes::FindComponents<Portal>()) trolls += portal->spawnQueue().size();
  for (const Ref<Troll>& troll : Scenes::FindComponents<Troll>()) {
    ++trolls;
    if (troll->loot()) survey += Format("a troll carries {0}\n", troll->loot()->name());
  }
  survey += Format("trolls out and to come {0}\n", trolls);
  survey += Format("sound volume {0}\n", game.managers()->audioManager->soundVolume());
  survey += Format("split across {0}\n", Shader::GetGlobalInt("_HorizontalSplit"));
  return survey;
}

nlohmann::ordered_json Island(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string packed{std::istreambuf_iterator<char>(in), {}};
  return nlohmann::ordered_json::parse(AsText(Gzip::Decompress(AsBytes(packed))));
}

/// The first launch: it plays a little, saves and quits. What it saw is kept as the survey.
std::string PlayAndSaveInAnotherProcess(const std::function<void(GameDriver&)>& play, Scenario::Options options = {}) {
  return InAnotherLaunch(
      [&](GameDriver& game) {
        play(game);
        return SaveAndWait(game) ? Survey(game) : "";
      },
      Scenario::InTestHome(options));
}

void BuildAndRecruit(GameDriver& game) {
  const float x = game.monarch()->x();
  game.Spawn("Prefabs/Buildings and Interactive/Wall2", x + 6.f);
  game.Spawn("Prefabs/Buildings and Interactive/Wall3", x - 7.f);
  game.Spawn("Prefabs/Characters/Peasant", x + 2.f);
  game.Spawn("Prefabs/Characters/Archer", x + 3.f);
  const Ref<Troll> thief = game.Spawn("Prefabs/Enemies/Troll", x - 30.f)->GetComponent<Troll>();
  const Ref<SceneObject> coin = game.Spawn("Prefabs/Objects/Coin", x - 30.f);
  coin->setName("Loot");
  thief->PickupLoot(coin->GetComponent<Droppable>());
  game.managers()->audioManager->setSoundVolume(0.25f);
  CameraMarshaller::Inst()->ToggleSplitOrientation();
  game.Run(1.f);
  // A wave that has not yet come out of its portal when the game is saved.
  const Ref<Portal> portal = game.Spawn("Prefabs/Enemies/Portal", x - 60.f)->GetComponent<Portal>();
  game.Frame();
  portal->SpawnEnemies(std::vector<EnemyBlueprint>(3), true);
}

}  // namespace

TEST(Relaunch, TheNextLaunchFindsTheRealmAndTheSettingsThatWereSaved) {
  const std::string saved = PlayAndSaveInAnotherProcess(BuildAndRecruit);
  ASSERT_THAT(saved, testing::HasSubstr("Wall2 at"));
  ASSERT_THAT(saved, testing::HasSubstr("a troll carries Loot"));
  ASSERT_THAT(saved, testing::HasSubstr("trolls out and to come 4"));
  ASSERT_THAT(saved, testing::HasSubstr("split across 1")) << "turned from the default";

  Scenario game;
  EXPECT_EQ(Survey(game), saved);
  game.Show("relaunched");
}

// A global file that cannot be made sense of is set aside with the islands, and the game begins afresh.
TEST(Relaunch, ADamagedGlobalFileIsSetAsideWithItsIslands) {
  const std::string saved = PlayAndSaveInAnotherProcess(BuildAndRecruit);
  const fs::path folder = fs::path(Scenario::home()) / "Release";
  ASSERT_TRUE(fs::exists(folder / "global-v35")) << folder;
  const std::string garbage = "{\"campaigns\": [garbage";
  std::ofstream(folder / "global-v35", std::ios::binary) << garbage;

  // The launch tells the player that the saves were damaged, and goes on once that is acknowledged, as a player
  // pressing on does.
  GameDriver game(Scenario::InTestHome());
  const auto dialog = [] { return Menu::InstExists() && Menu::Inst()->showGenericDialog->running(); };
  ASSERT_TRUE(game.RunUntil(dialog, 60.f));
  ASSERT_TRUE(game.RunUntilPlaying());
  std::ifstream aside(folder / "global-v35.bad");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), garbage);
  EXPECT_TRUE(fs::exists(folder / "island-v35-c0-l0.bad"));
  EXPECT_NE(Survey(game), saved);
  EXPECT_THAT(Survey(game), testing::Not(testing::HasSubstr("Wall2")));
}

// Every time the realm turns safe the game saves, once; the next launch goes on from the saved day, with no intro.
TEST(Relaunch, EachTurnToSafetySavesOnceAndTheNextLaunchResumesWithoutTheIntro) {
  const fs::path counted = fs::path(TestFolder()) / "counted.txt";
  PlayAndSaveInAnotherProcess([&](GameDriver& game) {
    int saves = 0, turns = 0;
    Log::OnEntry().Subscribe(
        &saves, [&](const Log::Entry& entry) { saves += entry.message.starts_with("IslandSaveData Save, Success"); });
    game.OnFrame.Subscribe(&turns, [&, wasSafe = game.managers()->dominion->isSafe()]() mutable {
      const bool isSafe = game.managers()->dominion->isSafe();
      turns += isSafe && !wasSafe;
      wasSafe = isSafe;
    });
    game.Run(GameDriver::daySeconds * 1.2f);
    Log::OnEntry().UnsubscribeAll(&saves);
    game.OnFrame.UnsubscribeAll(&turns);
    std::ofstream(counted) << saves << " " << turns << " " << game.managers()->director->TotalDaysInReign();
  });
  int saves = 0, turns = 0, day = 0;
  std::ifstream(counted) >> saves >> turns >> day;
  EXPECT_GE(turns, 1) << "the night passed";
  EXPECT_EQ(saves, turns);

  GameDriver game(Scenario::InTestHome());
  bool sawTheIntro = false;
  game.OnFrame.Subscribe(&game, [&] { sawTheIntro |= game.state() == GameState::Intro; });
  ASSERT_TRUE(game.RunUntilPlaying());
  EXPECT_FALSE(sawTheIntro);
  EXPECT_EQ(game.managers()->director->TotalDaysInReign(), day);
}

// A damaged island is set aside alone, with a word to the player: the realm's other records go on, and the island is
// laid out anew.
TEST(Relaunch, ADamagedIslandIsSetAsideAndLaidOutAnew) {
  const std::string saved = PlayAndSaveInAnotherProcess(BuildAndRecruit);
  const fs::path folder = fs::path(Scenario::home()) / "Release";
  const std::string garbage = "not an island";
  std::ofstream(folder / "island-v35-c0-l0", std::ios::binary) << garbage;
  std::ifstream global(folder / "global-v35", std::ios::binary);
  const std::string globalBefore{std::istreambuf_iterator<char>(global), {}};

  GameDriver game(Scenario::InTestHome());
  bool told = false;
  game.OnFrame.Subscribe(&game, [&] { told |= Menu::InstExists() && Menu::Inst()->showGenericDialog->running(); });
  ASSERT_TRUE(game.RunUntilPlaying());
  EXPECT_TRUE(told);
  std::ifstream aside(folder / "island-v35-c0-l0.bad", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), garbage);
  EXPECT_FALSE(fs::exists(folder / "global-v35.bad")) << "the global records are sound";
  EXPECT_THAT(Survey(game), testing::Not(testing::HasSubstr("Wall2"))) << "the island is new";
  EXPECT_EQ(game.managers()->audioManager->soundVolume(), 0.25f) << "the settings were kept";
}

// An island that reads well but cannot be rebuilt, here because a record would put the level inside its own layer, is
// set aside as it was written, with the same word to the player as a damaged file, and laid out anew; the campaign
// and the settings go on.
TEST(Relaunch, AnIslandThatCannotBeRebuiltIsSetAsideAndLaidOutAnew) {
  const std::string saved = PlayAndSaveInAnotherProcess(BuildAndRecruit);
  const fs::path folder = fs::path(Scenario::home()) / "Release";
  nlohmann::ordered_json island = Island(folder / "island-v35-c0-l0");
  auto& objects = island["objects"];
  const auto monarch = std::ranges::find_if(objects, [](const auto& object) { return object["name"] == "Player 1"; });
  ASSERT_NE(monarch, objects.end());
  (*monarch)["name"] = "Level";
  const std::string json = island.dump();
  const Bytes packed = Gzip::Compress(AsBytes(json));
  std::ofstream(folder / "island-v35-c0-l0", std::ios::binary)
      .write(reinterpret_cast<const char*>(packed.data()), std::ssize(packed));

  const LogCapture log;
  GameDriver game(Scenario::InTestHome());
  std::vector<std::string> told;
  game.OnFrame.Subscribe(&game, [&] {
    if (!Menu::InstExists() || !Menu::Inst()->showGenericDialog->running()) return;
    const std::string text = Menu::Inst()->FindChild("GenericDialog/Box/Message")->GetComponent<Text>()->text;
    if (told.empty() || told.back() != text) told.push_back(text);
  });
  ASSERT_TRUE(game.RunUntilPlaying());
  EXPECT_THAT(told, testing::ElementsAre("THIS ISLAND'S SAVED GAME CANNOT BE READ."));
  EXPECT_TRUE(log.Contains("The island could not be rebuilt from its save"));
  std::ifstream aside(folder / "island-v35-c0-l0.bad", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), std::string(AsText(packed)));
  EXPECT_FALSE(fs::exists(folder / "global-v35.bad"));
  EXPECT_FALSE(CampaignSaveData::current()->isNew()) << "the campaign goes on";
  EXPECT_THAT(Survey(game), testing::Not(testing::HasSubstr("Wall2"))) << "the island is new";
  EXPECT_EQ(game.managers()->audioManager->soundVolume(), 0.25f) << "the settings were kept";

  // The new island saves beside what was set aside.
  ASSERT_TRUE(SaveAndWait(game));
  EXPECT_TRUE(fs::exists(folder / "island-v35-c0-l0"));
  std::ifstream still(folder / "island-v35-c0-l0.bad", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(still), {}), std::string(AsText(packed)));
}

// An island that was never played is no save to restore: the next launch builds the island afresh.
TEST(Relaunch, AnIslandThatWasNeverPlayedIsMadeAfresh) {
  const std::string saved = PlayAndSaveInAnotherProcess(BuildAndRecruit);
  const fs::path file = fs::path(Scenario::home()) / "Release" / "island-v35-c0-l0";
  nlohmann::ordered_json island = Island(file);
  ASSERT_GT(island["playTimeDays"].get<double>(), 0.0);
  island["playTimeDays"] = 0.0;
  const std::string json = island.dump();
  const Bytes packed = Gzip::Compress(AsBytes(json));
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(packed.data()), std::ssize(packed));

  Scenario game;
  EXPECT_THAT(Survey(game), testing::Not(testing::HasSubstr("Wall2 at"))) << "the saved walls are not built";
  EXPECT_THAT(Survey(game), testing::HasSubstr("Prefabs/Buildings and Interactive/Campfire x1"));
  EXPECT_EQ(game.managers()->game->currentLand, 0);
}

// Saved, loaded and saved again, an island keeps the same objects with the same records. The clock runs on between
// the two saves, so the values of the records may differ, and the ids of one save mean nothing in the next.
class SaveLoadSave : public testing::TestWithParam<int> {};

/// Each object of the file as its template, name, place in the hierarchy and the classes of its records, sorted: a
/// rebuilt island registers its objects in another order.
std::vector<std::string> Objects(const nlohmann::ordered_json& island) {
  std::vector<std::string> objects;
  for (const auto& object : island["objects"]) {
    // Grass spreads over open ground by itself, from one moment to the next.
    if (object["prefabPath"] == "Prefabs/Environment/Grass") continue;
    std::string line = Format("{0} '{1}' in '{2}', mode {3}:", object["prefabPath"].get<std::string>(),
                              object["name"].get<std::string>(), object["hierarchyPath"].get<std::string>(),
                              object["mode"].get<int>());
    for (const auto& record : object["componentData2"]) line += " " + record["type"].get<std::string>();
    objects.push_back(line);
  }
  std::ranges::sort(objects);
  return objects;
}

/// The lines of `one` that `other` lacks.
std::vector<std::string> Lacking(const std::vector<std::string>& one, const std::vector<std::string>& other) {
  std::vector<std::string> lacking;
  std::ranges::set_difference(one, other, std::back_inserter(lacking));
  return lacking;
}

/// Plays the campaign's current island for a while and saves it, then loads it in a launch of its own and saves again.
void ExpectSaveLoadSaveToKeepTheIsland(const Scenario::Options& options, int land) {
  const fs::path file = fs::path(Scenario::home()) / "Release" / Format("island-v35-c0-l{0}", land);
  (void)PlayAndSaveInAnotherProcess([](GameDriver& game) { game.Run(GameDriver::daySeconds / 4.f); }, options);
  ASSERT_TRUE(fs::exists(file));
  const nlohmann::ordered_json first = Island(file);
  EXPECT_EQ(first["land"], land);

  Scenario game(options);
  ASSERT_TRUE(SaveAndWait(game));
  const nlohmann::ordered_json again = Island(file);
  EXPECT_THAT(Lacking(Objects(first), Objects(again)), testing::IsEmpty()) << "lost in the second save";
  EXPECT_THAT(Lacking(Objects(again), Objects(first)), testing::IsEmpty()) << "new in the second save";
  EXPECT_EQ(again["land"], first["land"]);
  EXPECT_EQ(again["biome"], first["biome"]);
  EXPECT_EQ(again["lastPlayedReign"], first["lastPlayedReign"]);
  EXPECT_GE(again["playTimeDays"].get<double>(), first["playTimeDays"].get<double>());
}

TEST_P(SaveLoadSave, KeepsTheIslandsObjectsAndTheirRecords) {
  ExpectSaveLoadSaveToKeepTheIsland({.biome = GetParam()}, 0);
}

// The last island of the biome, as a campaign that has sailed there resumes it: the campaign's record names the land,
// and the next launch builds that island afresh.
TEST_P(SaveLoadSave, KeepsTheLastIslandsObjectsAndTheirRecords) {
  constexpr int lastLand = 4;
  const Scenario::Options options{.biome = GetParam()};
  (void)InAnotherLaunch(
      [](GameDriver& game) {
        CampaignSaveData& campaign = *CampaignSaveData::current();
        EXPECT_EQ(campaign.MaxIslands(), lastLand + 1);
        campaign.DebugUnlockAllLands();
        campaign.SetCurrentLand(lastLand);
        const auto& save = GlobalSaveData::TrySave();
        (void)save->Start();
        const bool saved = game.RunUntil([&] { return save->completed(); }, 30.f) &&
                           SaveLoadResultX::IsSuccess(save->popReturnValue());
        EXPECT_TRUE(saved) << "the campaign was not saved";
        return std::string();
      },
      Scenario::InTestHome(options));
  ExpectSaveLoadSaveToKeepTheIsland(options, lastLand);
}

INSTANTIATE_TEST_SUITE_P(Biomes, SaveLoadSave, testing::Values(0, 1, 2, 3));

namespace {

/// Each pillar of the island's Thor puzzle, as its sign and its net id.
std::string Pillars() {
  std::string pillars;
  for (const Ref<ThorPuzzlePillar>& pillar : Scenes::FindComponents<ThorPuzzlePillar>()) {
    pillars += Format("{0} sign {1} id {2}\n", pillar->name(), pillar->GetStateIndex(), pillar->netID());
  }
  return pillars;
}

// A puzzle's pieces are saved each with its net id, and come back into the puzzle that is rebuilt from its template.
TEST(Relaunch, AGodPuzzleComesBackWithItsRunesAndItsPiecesIds) {
  const fs::path surveyFile = fs::path(TestFolder()) / "pillars.txt";
  (void)PlayAndSaveInAnotherProcess([&](GameDriver& game) {
    const Ref<SceneObject> puzzle = game.Spawn("Prefabs/Powers/ThorPuzzle", game.monarch()->x() + 8.f);
    Cloner::RegisterNetworkedObjects(puzzle);  // as the island's building does
    int sign = 0;
    for (const Ref<ThorPuzzlePillar>& pillar : puzzle->GetComponentsInChildren<ThorPuzzlePillar>()) {
      pillar->ChangeState(sign++ % 4);
    }
    game.Run(2.f);
    std::ofstream(surveyFile) << Pillars();
  });
  std::ifstream in(surveyFile);
  const std::string saved{std::istreambuf_iterator<char>(in), {}};
  ASSERT_THAT(saved, testing::HasSubstr("Pillar4 sign 3"));
  EXPECT_THAT(saved, testing::Not(testing::HasSubstr("id -1")));

  LogCapture log;
  Scenario game;
  game.Run(2.f);
  EXPECT_EQ(Pillars(), saved);
  EXPECT_FALSE(log.Contains("Failed to find existing object"));
}

}  // namespace

namespace {

// A tower that a ballista keeper has made his is registered as it is raised, so that it is saved under its net id and
// taken up again under that id, and its bolt thrower is in its table again.
TEST(Relaunch, ABallistaTowerComesBackUnderItsNetId) {
  const std::string saved = InAnotherLaunch(
      [](GameDriver& game) {
        const Ref<SceneObject> tower =
            game.Spawn("Prefabs/Buildings and Interactive/TowerBallista", game.monarch()->x() + 4.f);
        const CRPCHeaderRef header =
            NetworkPostbox::RegisterObject(tower, CRPCType::SemiStatic);  // as its upgrade does
        return header && SaveAndWait(game) ? std::to_string(header->netID) : "";
      },
      Scenario::InTestHome());
  ASSERT_FALSE(saved.empty());

  Scenario game;
  const std::vector<Ref<Ballista>> ballistas = Scenes::FindComponents<Ballista>();
  ASSERT_EQ(ballistas.size(), 1u);
  const CRPCHeaderRef header = NetworkPostbox::GetHeaderFromObject(ballistas.front()->parent(), true);
  ASSERT_TRUE(header);
  EXPECT_EQ(std::to_string(header->netID), saved);
  EXPECT_EQ(ballistas.front()->parentHeaderRef, header);
}

}  // namespace

namespace {

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), folder).string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

template <class Handle, class... Args>
SaveLoadResult Await(const Handle& routine, Args... args) {
  (void)routine->Start(args...);
  EXPECT_TRUE(RunUntil([&] { return routine->completed(); }));
  return routine->peekReturnValue();
}

// The island that a client plays is its host's: it is saved over none of the player's own islands, and his slot is not
// deleted from a client.
TEST(Relaunch, AClientSavesItsHostsIslandOverNoneOfThePlayersOwnAndDeletesNoSlot) {
  Scenario game;
  ASSERT_TRUE(SaveLoadResultX::IsSuccess(Await(IslandSaveData::TrySave(), 0, 0, 0)));
  ASSERT_TRUE(SaveLoadResultX::IsSuccess(Await(GlobalSaveData::TrySave())));
  const fs::path folder = Filer::folder();
  const auto before = FilesIn(folder);
  ASSERT_TRUE(before.contains(IslandSaveData::GetFilePropsForLand(0, 0, 0).filename));

  JoinFakeHost();
  ASSERT_TRUE(GlobalSaveData::loaded()->isClientDummy());
  IslandSaveData::loaded()->playTimeDays = 77;  // as the host's island
  EXPECT_FALSE(SaveLoadResultX::IsSuccess(Await(IslandSaveData::TrySave(), 0, 0, 0)));
  Await(GlobalSaveData::TryDeleteCampaign(), 0);
  EXPECT_EQ(FilesIn(folder), before);
}

}  // namespace
