#include <optional>

#include "citizens/character.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "saves/campaign_save_data.h"
#include "scenarios/road.h"
#include "soldiers/npc_shield_user.h"
#include "support/scenario.h"
#include "world/biome/biome_data.h"
#include "world/biome/biome_holder.h"
#include "world/challenge/challenge_data.h"
#include "world/nature/tile.h"

// Each biome but the first draws its own land and puts some templates of its own in place of the base ones; a
// challenge's own swaps come on top of its biome's.

namespace {

Ref<Character> Promoted(Scenario& game, const char* profession) {
  const Ref<Character> peasant =
      game.Spawn("Prefabs/Characters/Peasant", game.monarch()->x() + 2.f)->GetComponent<Character>();
  game.Run(0.2f);
  const Ref<Character> successor = peasant->Promote(profession);
  game.Run(0.2f);
  return successor;
}

/// Whether every bit of ground is drawn from the biome's own pictures of the land.
bool DrawnIn(Scenario& game, const std::string& biome) {
  game.TakePicture(TestFolder() + "/drawn.png");  // which packs the pictures that are drawn
  const Ref<Sprite> own = Content::Load<Sprite>(Format("Sprites/Landscape/{0}/Ground#v.0", biome));
  for (const Ref<Tile>& tile : Scenes::FindComponents<Tile>()) {
    const Ref<SpriteRenderer> renderer = tile->GetComponent<SpriteRenderer>();
    if (tile->noGround || !renderer->sprite || renderer->sprite->stripName() != own->stripName()) continue;
    if (renderer->sprite->sheet()->name() != own->sheet()->name()) continue;  // not a piece of plain ground
    if (renderer->sprite->packed().page != own->packed().page) return false;
  }
  return true;
}

TEST(BiomeSwaps, TheNorthDrawsItsOwnGroundAndArmsItsArchersWithShields) {
  Road road;
  std::optional<Scenario> game = Launch(road, {.biome = 3});
  if (!game) ROAD_ENDS(road);
  EXPECT_TRUE(DrawnIn(*game, "Frostreach"));
  const Ref<Character> archer = Promoted(*game, Tags::Archer);
  ASSERT_TRUE(archer);
  EXPECT_TRUE(archer->GetComponent<NpcShieldUser>()) << "the northern archer carries a shield";
  game->Show("frostreach-archer");
  ROAD_ENDS(road);
}

TEST(BiomeSwaps, AChallengesOwnSwapWinsOverItsBiomes) {
  // As if the challenge put the plain archer back in place of the northern one.
  Content::Define("Challenges/DireIslandSwaps",
                  "{type: BiomeSwapData, assetName: DireIsland, prefabSwapPool: [[Prefabs/Characters/Dog, "
                  "Prefabs/Characters/WolfPup], [Prefabs/Characters/Archer_frostreach, Prefabs/Characters/Archer]]}");
  Road road;
  std::optional<Scenario> game = Launch(road, {.challenge = 3});
  if (!game) ROAD_ENDS(road);
  ASSERT_EQ(ChallengeData::Current()->challengeType, ChallengeData::ChallengeType::DireIsland);
  EXPECT_TRUE(DrawnIn(*game, "Frostreach")) << "the island of the north";
  const Ref<SceneObject> dog = Content::Load<SceneObject>("Prefabs/Characters/Dog");
  EXPECT_EQ(BiomeData::GetAssetSwap(dog), Content::Load<SceneObject>("Prefabs/Characters/WolfPup"));
  EXPECT_EQ(BiomeData::Current()->GetAssetSwapForThis(dog), dog) << "which the biome alone leaves";
  const Ref<Character> archer = Promoted(*game, Tags::Archer);
  ASSERT_TRUE(archer);
  EXPECT_FALSE(archer->GetComponent<NpcShieldUser>()) << "the challenge's archer";
  ROAD_ENDS(road);
}

}  // namespace

namespace {

// A biome index that names no biome reads as the first biome.
TEST(Biomes, AnIndexOutsideTheBiomesReadsAsTheFirst) {
  Scenario game;
  const Ref<BiomeData> first = BiomeData::Current();
  ASSERT_TRUE(first);
  const int kept = std::exchange(CampaignSaveData::current()->biomeIndex, 7);
  EXPECT_EQ(BiomeData::Current(), first);
  CampaignSaveData::current()->biomeIndex = kept;
}

// A game whose biome cannot be read, for want of its file or of any biome in the list, says so and quits, rather than
// stopping on the loading screen.
struct UnreadableBiome {
  const char* name;
  void (*spoil)(BiomeHolder&);
  const char* logged;
};
void PrintTo(const UnreadableBiome& biome, std::ostream* out) { *out << biome.name; }

class Unreadable : public testing::TestWithParam<UnreadableBiome> {};

TEST_P(Unreadable, BiomeIsLoggedAndTheGameQuits) {
  GameDriver game(Scenario::InTestHome());
  ASSERT_TRUE(game.RunUntil([] { return bool(BiomeHolder::Inst()); }, 10.f));
  ASSERT_FALSE(BiomeHolder::Inst()->curBiomeData);
  GetParam().spoil(*BiomeHolder::Inst());
  LogCapture log(LogCapture::ExpectFaults);
  EXPECT_TRUE(game.PressOnUntil([&] { return Application::isQuitting(); }, 60.f));
  EXPECT_TRUE(log.Contains(GetParam().logged));
  EXPECT_TRUE(log.Contains("The game cannot go on without its biome"));
  EXPECT_FALSE(Managers::InstExists()) << "an island was built";
}

INSTANTIATE_TEST_SUITE_P(Biomes, Unreadable,
                         testing::Values(UnreadableBiome{"MissingFile",
                                                         [](BiomeHolder& biomes) {
                                                           std::ranges::fill(biomes.biomePathStrings, "Biomes/Nowhere");
                                                         },
                                                         "The biome Biomes/Nowhere is missing"},
                                         UnreadableBiome{"NoneListed",
                                                         [](BiomeHolder& biomes) { biomes.biomePathStrings.clear(); },
                                                         "There is no biome 0"}),
                         [](const auto& biome) { return std::string(biome.param.name); });

}  // namespace
