#include <map>
#include <set>

#include "buildings/castle/castle.h"
#include "buildings/ship/wreck_placeholder.h"
#include "citizens/pets/dog_spawn.h"
#include "common/scene/tags.h"
#include "economy/border/payable_border.h"
#include "economy/payable_manager.h"
#include "economy/payable_upgrade.h"
#include "economy/shops/payable_shield.h"
#include "economy/shops/payable_shop.h"
#include "economy/shops/shop_planner.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/payable_bomb_purchase.h"
#include "enemies/portals/portal.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "monarch/steeds/steed_spawn.h"
#include "platform/stats/stats.h"
#include "powers/puzzles/thor_puzzle.h"
#include "powers/unlock_new_ruler_statue.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "soldiers/berserker.h"
#include "support/scenario.h"
#include "units/damageable.h"
#include "units/droppables/droppable.h"
#include "units/droppables/droppable_shield.h"
#include "wildlife/guide/tutorial_manager.h"
#include "world/biome/biome_swap_data.h"
#include "world/level/level.h"
#include "world/level/level_block.h"
#include "world/level/level_config.h"
#include "world/level/level_layout.h"
#include "world/level/prefab_placeholder.h"

namespace {

constexpr std::array Biomes = {"OakAndBirch", "Bamboo", "Ashfields", "Frostreach"};

/// What the blocks of one island, laid out as generation lays it, put in place: the templates' paths, once each.
std::multiset<std::string> PlacedOn(const std::string& island, int seed) {
  const LevelLayout layout(Scenes::FindComponents<LevelBlock>(true), Content::Load<LevelConfig>(island), seed);
  std::multiset<std::string> placed;
  for (const Ref<LevelBlock>& block : layout.GetBlocks()) {
    for (const Ref<PrefabPlaceholder>& place : block->GetComponentsInChildren<PrefabPlaceholder>(true)) {
      if (place->prefab) placed.insert(place->prefab->resourcePath());
    }
  }
  return placed;
}

/// Over its five islands, each biome holds all that the campaign offers there. The number is how many of the
/// template the biome's five islands hold together, whatever the seed.
struct Offered {
  const char* what;
  std::array<int, 4> perBiome;  // OakAndBirch, Bamboo, Ashfields, Frostreach
};
const Offered Campaign[] = {
    {"Prefabs/Steeds/ShrineStag", {1, 0, 0, 0}},
    {"Prefabs/Steeds/ShrineBear", {1, 0, 0, 0}},
    {"Prefabs/Steeds/ShrineWarhorse", {1, 0, 0, 0}},
    {"Prefabs/Steeds/ShrineUnicorn", {1, 0, 0, 0}},
    {"Prefabs/Steeds/ShrineGriffin", {1, 0, 0, 0}},
    {"Prefabs/Steeds/ShrineLizard", {0, 1, 0, 0}},
    {"Prefabs/Steeds/ShrineWolf", {0, 1, 0, 0}},
    {"Prefabs/Steeds/ShrineHorseFast", {0, 1, 0, 0}},
    {"Prefabs/Steeds/ShrineReindeer", {0, 1, 0, 0}},
    {"Prefabs/Steeds/ShrineHorseBurst", {0, 1, 0, 0}},
    {"Prefabs/Steeds/ShrineSpookyhorse", {0, 0, 1, 0}},
    {"Prefabs/Steeds/ShrineBeetle", {0, 0, 1, 0}},
    {"Prefabs/Steeds/ShrineGolem", {0, 0, 1, 0}},
    {"Prefabs/Steeds/ShrineHollowmane", {0, 0, 1, 0}},
    {"Prefabs/Steeds/ShrineHorseStamina", {0, 0, 1, 0}},
    {"Prefabs/Steeds/ShrineGullinbursti", {0, 0, 0, 1}},
    {"Prefabs/Steeds/ShrineSleipnir", {0, 0, 0, 1}},
    {"Prefabs/Steeds/ShrineKelpie", {0, 0, 0, 1}},
    {"Prefabs/Steeds/ShrineReindeerFrostreach", {0, 0, 0, 1}},
    {"Prefabs/Steeds/ShrineCatCart", {0, 0, 0, 1}},
    {"Prefabs/Steeds/ShrineDayNight", {0, 0, 0, 1}},
    // The guest rulers wait on the second, third and fourth islands, each cage holding the one of its land.
    {"Prefabs/Powers/RulerCage", {0, 0, 3, 0}},
    {"Prefabs/Powers/ThorPuzzle", {0, 0, 0, 1}},
    {"Prefabs/Powers/LokiPuzzle", {0, 0, 0, 1}},
    {"Prefabs/Powers/HeimdallPuzzle", {0, 0, 0, 1}},
    {"Prefabs/Powers/HelPuzzle", {0, 0, 0, 1}},
    {"Prefabs/Characters/DogSpawn", {1, 1, 1, 1}},
    {"Prefabs/Characters/CatSpawner", {2, 2, 2, 2}},
    {"Prefabs/Objects/ChestGems", {4, 4, 4, 4}},
    {"Prefabs/Objects/ChestCoins", {4, 4, 4, 4}},
    {"Prefabs/Buildings and Interactive/QuarryRuin", {1, 1, 1, 1}},
    {"Prefabs/Buildings and Interactive/MineRuin", {1, 1, 1, 1}},
    {"Prefabs/Buildings and Interactive/MerchantHouse", {4, 4, 4, 4}},
    // A statue or the gateway stands on each later island; the gateway from the third on.
    {"Prefabs/Buildings and Interactive/Teleporter", {3, 3, 3, 3}},
    {"Prefabs/Buildings and Interactive/TimeStatue", {1, 1, 1, 1}},
    {"Prefabs/Buildings and Interactive/CabinBallista", {1, 1, 1, 1}},
    {"Prefabs/Buildings and Interactive/CabinBaker", {1, 1, 1, 1}},
    {"Prefabs/Buildings and Interactive/CabinKnight", {1, 1, 1, 1}},
    {"Prefabs/Buildings and Interactive/CabinHorse", {1, 1, 1, 1}},
    {"Prefabs/Buildings and Interactive/CabinHorn", {1, 1, 1, 1}},
    {"Prefabs/Buildings and Interactive/StatueArcher", {1, 1, 1, 1}},
    {"Prefabs/Buildings and Interactive/StatueWorker", {1, 1, 1, 1}},
    {"Prefabs/Buildings and Interactive/StatueKnight", {1, 1, 1, 1}},
    {"Prefabs/Buildings and Interactive/StatueFarmer", {1, 1, 1, 1}},
    {"Prefabs/Buildings and Interactive/ShopBombRight", {5, 5, 5, 5}},
    // The first two islands have the greed's dock on the cove before their cliff.
    {"Prefabs/Enemies/PortalDock", {2, 2, 2, 2}},
};

TEST(CampaignIslands, EachBiomesFiveIslandsHoldItsSteedsPetsGemsRulersAndPuzzles) {
  {
    // What the blocks place is the other templates' business, and Content.EverythingLoads judges it.
    const LogCapture placed(LogCapture::ExpectFaults);
    Scenes::Load("blocks");
    RunFrames();
  }
  for (size_t biome = 0; biome < Biomes.size(); ++biome) {
    for (const int seed : {1, 2, 7, 40}) {
      SCOPED_TRACE(Format("{0}, seed {1}", Biomes[biome], seed));
      std::multiset<std::string> campaign;
      for (int land = 1; land <= 5; ++land) {
        const std::multiset<std::string> island = PlacedOn(Format("Biomes/Islands/{0}{1}", Biomes[biome], land), seed);
        if (land == 1) {
          // The first island teaches the first days, and offers nothing more than the camp's own lessons.
          for (const char* later :
               {"Prefabs/Characters/DogSpawn", "Prefabs/Objects/ChestGems", "Prefabs/Powers/RulerCage"})
            EXPECT_EQ(island.count(later), 0u) << later;
          for (const std::string& what : island) EXPECT_FALSE(what.starts_with("Prefabs/Steeds/")) << what;
        }
        campaign.insert(island.begin(), island.end());
      }
      for (const Offered& offered : Campaign) {
        EXPECT_EQ(campaign.count(offered.what), size_t(offered.perBiome[biome])) << offered.what;
      }
    }
  }
}

/// The portals of one kind on the island, west to east.
std::vector<Ref<Portal>> PortalsOf(Portal::Type type) {
  std::vector<Ref<Portal>> portals = Scenes::FindComponents<Portal>();
  std::erase_if(portals, [&](Ref<Portal> portal) { return portal->type != type; });
  std::ranges::sort(portals, {}, [](Ref<Portal> portal) { return portal->x(); });
  return portals;
}

/// The first island is secured, as every island is, by bombing the cave in its eastern cliff. The monarch rides there
/// from the wreck past the camp, the greed's gate and their dock on its cove, to the bomb shop and the cave's mouth;
/// each stands clear of the next, and the gate nearest the camp is the one that the nights' greed come from.
void RideTheFirstIslandsEast(int biome) {
  Scenario game({.seed = 5, .biome = biome});
  game.monarch()->damageable->invulnerable = true;
  ASSERT_TRUE(game.LightTheCamp());
  const std::vector<Ref<Portal>> gates = PortalsOf(Portal::Type::Regular);
  const std::vector<Ref<Portal>> docks = PortalsOf(Portal::Type::Dock);
  const std::vector<Ref<Portal>> cliffs = PortalsOf(Portal::Type::Cliff);
  ASSERT_EQ(gates.size(), 1u);
  ASSERT_EQ(docks.size(), 1u);
  ASSERT_EQ(cliffs.size(), 1u);
  const Ref<WreckPlaceholder> wreck = game.Nearest<WreckPlaceholder>(-1000.f);
  const Ref<PayableBombRight> shop = game.Nearest<PayableBombRight>(1000.f);
  const Ref<BombablePortal> mouth = cliffs[0]->GetComponent<BombablePortal>();
  ASSERT_TRUE(wreck && shop && mouth);
  const float camp = game.managers()->dominion->campfirePosition;
  const std::vector<float> westToEast = {wreck->x(), camp, gates[0]->x(), docks[0]->x(), shop->x(), mouth->x()};
  for (size_t i = 1; i < westToEast.size(); ++i)
    EXPECT_GT(westToEast[i] - westToEast[i - 1], 4.f) << "stop " << i << " of " << testing::PrintToString(westToEast);
  // A monarch who pays for the bomb stands out of the cliff gate's sight: within it the gate sent out a defence that
  // broke the bomb before its escort came.
  EXPECT_GT(cliffs[0]->x() - shop->PlayerPayPoint(), cliffs[0]->defenseTriggerRange + 2.f);
  EXPECT_EQ(game.managers()->dominion->ClosestSpawner(Side::Right), gates[0]);
  EXPECT_EQ(game.managers()->dominion->ClosestSpawner(Side::Left, true), gates[0]) << "the west has no gate";

  const std::string biomeName = Biomes[size_t(biome)];
  ASSERT_TRUE(game.RideTo(wreck->x() + 2.f));
  game.Show(biomeName + " first island the wreck");
  // Each gate bars the way on until it falls, as the knights would fell it.
  for (const Ref<Portal>& gate : {gates[0], docks[0]}) {
    ASSERT_TRUE(game.RideTo(gate->x() - 4.f)) << gate->name() << " is out of reach";
    game.Show(Format("{0} first island the {1}", biomeName, gate == gates[0] ? "gate" : "dock"));
    const Ref<Damageable> body = gate->GetComponent<Damageable>();
    body->ReceiveDamage(body->hitPoints(), game.monarch()->object(), DamageSource::Knight);
    game.Run(1.f);
  }
  ASSERT_TRUE(game.RideTo(shop->x() - 2.f)) << "the bomb shop is out of reach";
  game.Show(biomeName + " first island the bomb shop");
  ASSERT_TRUE(game.RideTo(mouth->x() - 3.f)) << "the cave's mouth is out of reach";
  game.Show(biomeName + " first island the cave mouth");
}

TEST(CampaignIslands, TheFirstIslandsEastRunsPastTheGateAndTheDockToTheCaveInItsCliff) { RideTheFirstIslandsEast(0); }

TEST(CampaignIslands, FrostreachsFirstIslandEndsInItsCliffAndCaveToo) { RideTheFirstIslandsEast(3); }

/// The real game on an island that holds what the test looks at. The first island of the biome is laid out as the
/// later one, so that the monarch lands there; the camp's lessons are done.
class LaterIsland {
 public:
  LaterIsland(int biome, int land) {
    Content::Define(Format("Biomes/Islands/{0}1", Biomes[size_t(biome)]),
                    Format("{extends: Biomes/Islands/{0}{1}}", Biomes[size_t(biome)], land));
    try {
      game.emplace(Scenario::Options{.seed = 3, .biome = biome});
    } catch (const std::exception& error) {
      road.Stop(error.what());
      return;
    }
    game->monarch()->damageable->invulnerable = true;
    game->managers()->tutorial->CompleteTutorial();
    game->managers()->payables->SetPayableBlock(false);
    game->managers()->payables->SetExclusivePayable({});
  }

  /// Rides up to `x` and takes a picture there.
  void LookAt(float x, std::string_view picture) {
    game->Teleport(x - 2.f);
    game->Run(2.f);
    game->Show(picture);
  }

  Road road;
  std::optional<Scenario> game;
};

TEST(CampaignIslands, AShrineOnTheSecondIslandFreesItsSteedForItsPrice) {
  LaterIsland island(0, 2);
  if (!island.game) ROAD_ENDS(island.road);
  Scenario& game = *island.game;
  const Ref<SteedSpawn> shrine = game.Nearest<SteedSpawn>(0.f);
  ASSERT_TRUE(shrine) << "the second island has a steed's shrine";
  EXPECT_EQ(shrine->price, 6);
  island.LookAt(shrine->x(), "campaign a steed's shrine");
  game.SetCoins(10);
  game.Teleport(shrine->x());
  game.Run(1.f);
  ASSERT_TRUE(game.PayFor(shrine)) << "the shrine takes its price";
  game.Run(4.f);
  island.LookAt(shrine->x(), "campaign the shrine opened");
  const Ref<DogSpawn> dog = game.Nearest<DogSpawn>(0.f);
  ASSERT_TRUE(dog) << "the second island has a dog to free";
  island.LookAt(dog->x(), "campaign a dog under the trunk");
}

TEST(CampaignIslands, TheCagedRulerWaitsInTheAshfields) {
  LaterIsland island(2, 2);
  if (!island.game) ROAD_ENDS(island.road);
  Scenario& game = *island.game;
  const Ref<UnlockNewRulerStatue> cage = game.Nearest<UnlockNewRulerStatue>(0.f);
  ASSERT_TRUE(cage) << "the Ashfields' second island has a caged ruler";
  EXPECT_EQ(cage->status(), UnlockNewRulerStatue::Status::Locked);
  EXPECT_EQ(cage->price, cage->unlockPrice);
  // Who sits inside is the land's to say: Kageru on the second island, Osric on the third, Varkon on the fourth.
  EXPECT_EQ(cage->KageruLevelIndex, 1);
  EXPECT_EQ(cage->OsricLevelIndex, 2);
  EXPECT_EQ(cage->VarkonLevelIndex, 3);
  island.LookAt(cage->x(), "campaign a caged ruler");
}

TEST(CampaignIslands, ThorsPillarsStandOnFrostreachsSecondIslandAndTurnForACoin) {
  LaterIsland island(3, 2);
  if (!island.game) ROAD_ENDS(island.road);
  Scenario& game = *island.game;
  std::vector<Ref<ThorPuzzlePillar>> pillars = Scenes::FindComponents<ThorPuzzlePillar>();
  ASSERT_EQ(pillars.size(), 4u) << "Thor's puzzle stands on the island";
  std::ranges::sort(pillars, {}, [](const Ref<ThorPuzzlePillar>& pillar) { return pillar->x(); });
  island.LookAt(pillars[1]->x() + 1.5f, "campaign Thor's pillars");
  const int before = pillars.front()->GetStateIndex();
  game.SetCoins(5);
  game.Teleport(pillars.front()->x());
  game.Run(1.f);
  ASSERT_TRUE(game.PayFor(pillars.front()));
  game.Run(1.f);
  EXPECT_NE(pillars.front()->GetStateIndex(), before) << "a coin turns the pillar's rune";
  island.LookAt(pillars[1]->x() + 1.5f, "campaign Thor's first pillar turned");
}

TEST(CampaignIslands, TheBambooLandsStoneTownSendsForNinjasAndFrostreachsTownOpensTheShieldShops) {
  using enum UnsidedShopType;
  // The optional pair of shops that the castle of each level brings, in each biome.
  const std::map<int, std::array<UnsidedShopType, 4>> expected = {
      {3, {Pike, Pike, Pike, Pike}},  {4, {Pike, Pike, Pike, ShieldShop}}, {5, {Pike, Ninja, Pike, Pike}},
      {6, {Pike, Ninja, Pike, Pike}}, {7, {Pike, Ninja, Pike, Pike}},
  };
  for (size_t biome = 0; biome < Biomes.size(); ++biome) {
    const Ref<BiomeSwapData> swaps = Content::Load<BiomeSwapData>(Format("Biomes/Swaps/{0}", Biomes[biome]));
    for (const auto& [level, shops] : expected) {
      SCOPED_TRACE(Format("{0}, castle {1}", Biomes[biome], level));
      const Ref<SceneObject> raised = swaps->GetPrefabSwap(
          Content::Load<SceneObject>(Format("Prefabs/Buildings and Interactive/Castle{0}", level)));
      const Ref<Castle> castle = raised->GetComponent<Castle>();
      ASSERT_TRUE(castle);
      EXPECT_EQ(int(castle->level) + 1, level);
      EXPECT_EQ(castle->optionalShopType, shops[biome]);
      // Each level's upgrade leads to the next level's castle of the same biome.
      if (level < 7) {
        const Ref<SceneObject> next = swaps->GetPrefabSwap(raised->GetComponent<PayableUpgrade>()->nextPrefab);
        EXPECT_EQ(int(next->GetComponent<Castle>()->level), level);
      }
    }
  }
}

// In Frostreach the stone town's pair of shops sells great axes: a payment puts one on the rack, and a worker takes it
// up and becomes a berserker.
TEST(CampaignIslands, FrostreachsAxeShopTurnsAWorkerIntoABerserker) {
  LaterIsland island(3, 2);
  if (!island.game) ROAD_ENDS(island.road);
  Scenario& game = *island.game;
  const Ref<ShopPlanner> planner = game.managers()->shopPlanner;
  for (const ShopType kind : {ShopType::PikeLeft, ShopType::PikeRight}) {
    const Ref<SceneObject> shop = planner->GetShopPrefab(kind);
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->resourcePath(), "Prefabs/Buildings and Interactive/ShopBerserker");
  }

  // A shop of the stone town stands only inside a stone wall.
  const float campfire = game.managers()->dominion->CampfireWorldPosition();
  game.Spawn("Prefabs/Buildings and Interactive/Wall3", campfire + 14.f);
  game.Run(2.f);
  ASSERT_EQ(game.managers()->dominion->GetTechAgeForPosition(campfire + 7.f), TechnologyAge::Stone);
  // The planner keeps such a shop at the edge of the realm, and builds it anew when the edge moves out.
  game.Spawn(planner->GetShopPrefab(ShopType::PikeRight)->resourcePath(), campfire + 7.f);
  const auto shop = [&] {
    return planner->GetPlacedShop(ShopType::PikeRight)
               ? planner->GetPlacedShop(ShopType::PikeRight)->GetComponent<PayableShop>()
               : nullptr;
  };
  for (const float x : {3.f, 4.f}) game.Spawn("Prefabs/Characters/Worker", campfire + x);
  ASSERT_TRUE(game.RunUntil([&] { return shop() && shop()->CanPay(game.monarch()); }, 120.f))
      << "the workers build the shop";
  EXPECT_EQ(shop()->itemPrefab->object()->tag(), "BerserkerTool");
  EXPECT_EQ(shop()->y(), game.monarch()->y()) << "the planner stands it on the ground, with its rack in reach";
  island.LookAt(shop()->x(), "campaign Frostreach's axe shop");
  game.SetCoins(10);
  ASSERT_TRUE(game.PayFor(shop()));
  EXPECT_EQ(shop()->GetItemCount(), 1);
  const auto berserkers = [] { return Scenes::FindComponents<Berserker>().size(); };
  ASSERT_TRUE(game.RunUntil([&] { return berserkers() == 1u; }, 60.f)) << "a worker takes the axe up";
  EXPECT_EQ(shop()->GetItemCount(), 0);
  island.LookAt(Scenes::FindComponents<Berserker>().front()->x(), "campaign a berserker");
}

// The first two islands end in the east at a shore, where the greed keep a dock behind their gate: it stands beyond
// the ordinary portal, which sends the waves of that side while it stands.
TEST(CampaignIslands, TheGreedsDockStandsOnTheEasternShoreBeyondTheGate) {
  Scenario game;
  std::vector<Ref<Portal>> docks = Scenes::FindComponents<Portal>();
  std::erase_if(docks, [](const Ref<Portal>& portal) { return portal->type != Portal::Type::Dock; });
  ASSERT_EQ(docks.size(), 1u);
  const Ref<Portal> gate = game.managers()->dominion->ClosestSpawner(Side::Right);
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->type, Portal::Type::Regular);
  EXPECT_GT(docks.front()->x(), gate->x() + 8.f);
  EXPECT_TRUE(game.managers()->stats->GetBool(Stat::DockPortals));
  game.Teleport(docks.front()->x() - 3.f);
  game.Run(2.f);
  game.Show("campaign the greed's dock");
}

// The keep's stands hold the knight's shield, in the north the berserker leader's axe; a berserker on the way takes the
// axe up and leads.
TEST(CampaignIslands, FrostreachsKeepOffersTheLeadersAxeToABerserker) {
  for (size_t biome = 0; biome < Biomes.size(); ++biome) {
    const Ref<BiomeSwapData> swaps = Content::Load<BiomeSwapData>(Format("Biomes/Swaps/{0}", Biomes[biome]));
    for (const int level : {6, 7}) {
      SCOPED_TRACE(Format("{0}, castle {1}", Biomes[biome], level));
      const Ref<Castle> castle =
          swaps->GetPrefabSwap(Content::Load<SceneObject>(Format("Prefabs/Buildings and Interactive/Castle{0}", level)))
              ->GetComponent<Castle>();
      ASSERT_TRUE(castle && castle->shieldShopPrefab);
      EXPECT_EQ(castle->shieldShopPrefab->shieldPrefab->object()->tag(), biome == 3 ? "BerserkerLeaderTool" : "Shield");
    }
  }

  LaterIsland island(3, 2);
  if (!island.game) ROAD_ENDS(island.road);
  Scenario& game = *island.game;
  const float campfire = game.managers()->dominion->CampfireWorldPosition();
  const Ref<PayableShield> stand =
      game.Spawn("Prefabs/Buildings and Interactive/CastleLeaderStand", campfire + 5.f)->GetComponent<PayableShield>();
  game.Spawn("Prefabs/Characters/Berserker", campfire - 3.f);
  game.SetCoins(10);
  ASSERT_TRUE(game.PayFor(stand));
  island.LookAt(stand->x(), "campaign the leader's axe on its stand");
  const auto leaders = [] { return Scenes::FindAllWithTag("BerserkerLeader").size(); };
  ASSERT_TRUE(game.RunUntil([&] { return leaders() == 1u; }, 60.f)) << "the berserker takes the axe up";
  EXPECT_EQ(stand->status(), PayableShield::Status::Taken);
  island.LookAt(stand->x(), "campaign a berserker leader");
}

}  // namespace

namespace {

/// The wall sites of the island that lie further out than `from` from the camp and short of `to`, on the side of `to`.
std::vector<Ref<PayableUpgrade>> WallSitesBetween(float camp, float from, float to) {
  std::vector<Ref<PayableUpgrade>> sites = Scenes::FindComponents<PayableUpgrade>();
  std::erase_if(sites, [&](const Ref<PayableUpgrade>& site) {
    const float out = std::abs(site->x() - camp);
    return !site->object()->CompareTag("WallFoundation") || (site->x() - camp) * (to - camp) <= 0.f || out <= from ||
           out >= std::abs(to - camp);
  });
  return sites;
}

// The knights charge the greed's gate from the border's banner, which stands only where a wall lies far enough out
// from the camp. Whatever the blocks between the camp and the gate hold, the ground before the gate has a wall's site
// that the monarch can build: the oak's third island of one seed had none past the wall by the camp, and its cave could
// never be taken. Nor does any site that can be paid for lie so near the gate that no worker is sent to build it while
// the gate stands: the frost's second island of one seed had its border on such a site's scaffold for a hundred days,
// and no wall on the gate's side.
void BeforeEveryGateOf(int biome) {
  Scenario game({.seed = 3, .biome = biome});
  const Ref<Level> level = game.managers()->level();
  const float banner = game.managers()->dominion->borderPrefab->minCampfireDistance;
  const float shadow = game.managers()->dominion->workPortalDistance;
  for (int land = 1; land <= 5; ++land) {
    const std::string island = Format("Biomes/Islands/{0}{1}", Biomes[size_t(biome)], land);
    for (const int seed : {1, 2, 3, 40, 500, -458887278}) {
      SCOPED_TRACE(Format("{0}, seed {1}", island, seed));
      game.managers()->game->OverrideCurrentConfig(Content::Load<LevelConfig>(island));
      level->GenerateCurrentConfig(seed);
      ASSERT_TRUE(game.RunUntil([] { return !Level::isGenerating; }, 10.f));
      ASSERT_FALSE(Level::hasFailed);
      const std::vector<Ref<SceneObject>> camps = Scenes::FindAllWithTag(Tags::Campfire);
      ASSERT_EQ(camps.size(), 1u);
      const float camp = camps.front()->x();
      for (const Ref<Portal>& gate : PortalsOf(Portal::Type::Regular)) {
        const std::vector<Ref<PayableUpgrade>> sites = WallSitesBetween(camp, banner, gate->x());
        EXPECT_TRUE(std::ranges::any_of(sites,
                                        [&](const Ref<PayableUpgrade>& site) {
                                          return site->IsLockedForReason(game.monarch(), LockedReason::InvalidRegion) !=
                                                 LockedReason::InvalidRegion;
                                        }))
            << "no wall can stand between " << camp + banner << " and the gate at " << gate->x();
        for (const Ref<PayableUpgrade>& site : WallSitesBetween(camp, 0.f, gate->x())) {
          if (site->IsLockedForReason(game.monarch(), LockedReason::InvalidRegion) == LockedReason::InvalidRegion)
            continue;
          EXPECT_GT(std::abs(gate->x() - site->x()), shadow)
              << "the wall's site at " << site->x() << " stands where no worker builds while the gate at " << gate->x()
              << " stands";
        }
      }
    }
  }
}

TEST(CampaignIslands, BeforeEveryGateOfTheOakAWallCanStandFarEnoughOutForTheKnightsBanner) { BeforeEveryGateOf(0); }
TEST(CampaignIslands, BeforeEveryGateOfTheBambooAWallCanStandFarEnoughOutForTheKnightsBanner) { BeforeEveryGateOf(1); }
TEST(CampaignIslands, BeforeEveryGateOfTheAshAWallCanStandFarEnoughOutForTheKnightsBanner) { BeforeEveryGateOf(2); }
TEST(CampaignIslands, BeforeEveryGateOfTheFrostAWallCanStandFarEnoughOutForTheKnightsBanner) { BeforeEveryGateOf(3); }

}  // namespace
