#include "soldiers/knight.h"
#include "citizens/character.h"
#include "citizens/peasant.h"
#include "common/scene/pool.h"
#include "common/units/util.h"
#include "economy/shops/payable_shield.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "soldiers/archer.h"
#include "soldiers/npc_shield_user.h"
#include "units/damage_source.h"
#include "units/damageable.h"
#include "units/droppables/droppable_shield.h"
#include "units/droppables/droppable_tool.h"
#include "units/little_world.h"
#include "units/wallet/wallet.h"
#include "world/biome/biome_data.h"

namespace {

int Squires() {
  return static_cast<int>(std::ranges::count_if(Scenes::FindComponents<Knight>(),
                                                [](const Ref<Knight>& knight) { return knight->needsArmor(); }));
}

TEST(Knight, AStandsShieldMakesASquireWhoGathersArchersAndArmourMakesHimAKnight) {
  LittleWorld world;
  const Ref<PayableShield> stand = world.Spawn<PayableShield>("Prefabs/Buildings and Interactive/ShieldStand", 2.f);
  RunFrames(2);
  stand->Pay();
  RunFrames(2);
  EXPECT_EQ(stand->status(), ShieldStandStatus::Available);
  world.Spawn<Peasant>("Prefabs/Characters/Peasant", 0.f);
  ASSERT_TRUE(RunUntil([] { return Squires() > 0; }, 20.f)) << "a peasant takes the shield";
  const Ref<Knight> squire = LittleWorld::Find<Knight>();
  EXPECT_EQ(stand->status(), ShieldStandStatus::Taken);

  // Archers near and far; he asks for the near ones, and the realm keeps two free.
  for (const float offset : {3.f, -4.f, 6.f, -8.f, 25.f, -30.f}) {
    world.Spawn<Archer>("Prefabs/Characters/Archer", squire->x() + offset);
  }
  ASSERT_TRUE(RunUntil([&] { return squire->numArchers() == 4; }, 12.f)) << "within ten of him, every ten seconds";
  std::vector<Ref<Archer>> band = Scenes::FindComponents<Archer>();
  std::erase_if(band, [&](const Ref<Archer>& archer) { return archer->knight() != squire; });
  for (const Ref<Archer>& archer : band) EXPECT_LT(std::abs(archer->x() - squire->x()), 11.f) << "not those far off";
  ASSERT_EQ(band.size(), 4u);

  world.Spawn<DroppableTool>("Prefabs/Objects/ToolArmor", squire->x() + 1.f, 0.2f);
  ASSERT_TRUE(RunUntil([] { return Squires() == 0 && LittleWorld::Count<Knight>() == 1; }, 20.f))
      << "armour makes him a knight";
  const Ref<Knight> knight = LittleWorld::Find<Knight>();
  EXPECT_EQ(knight->numArchers(), 4);
  for (const Ref<Archer>& archer : band) EXPECT_EQ(archer->knight(), knight) << "with the same band";

  // Beaten, he is gone, and the stand's banner is torn.
  knight->GetComponent<Character>()->Demote();
  RunFrames(2);
  EXPECT_EQ(LittleWorld::Count<Knight>(), 0);
  EXPECT_EQ(stand->status(), ShieldStandStatus::Broken);
}

TEST(Knight, OnlyInTheNorthMustAnArcherHoldAShieldToFollowHim) {
  const Ref<SceneObject> archer = Content::Load<SceneObject>("Prefabs/Characters/Archer");
  EXPECT_FALSE(archer->GetComponent<NpcShieldUser>());
  const Ref<BiomeData> north = Content::Load<BiomeData>("Biomes/Frostreach");
  const Ref<SceneObject> northern = north->GetAssetSwapForThis(archer);
  ASSERT_NE(northern, archer);
  EXPECT_TRUE(northern->GetComponent<NpcShieldUser>());
  EXPECT_EQ(Content::Load<BiomeData>("Biomes/OakAndBirch")->GetAssetSwapForThis(archer), archer);
  const Ref<SceneObject> worker = Content::Load<SceneObject>("Prefabs/Characters/Worker");
  EXPECT_TRUE(north->GetAssetSwapForThis(worker)->GetComponent<NpcShieldUser>()) << "and so does the worker";
}

TEST(Knight, ChargingHeStopsShortOfThePortalAndItsFallCountsOnce) {
  LittleWorld world;
  const Ref<SceneObject> portal = world.Spawn("Prefabs/Enemies/Portal", 30.f);
  const Ref<Knight> knight = world.Spawn<Knight>("Prefabs/Characters/Knight", 4.f);
  for (const float x : {2.f, 3.f, 5.f, 6.f, -20.f, -25.f}) world.Spawn<Archer>("Prefabs/Characters/Archer", x);
  ASSERT_TRUE(RunUntil([&] { return knight->numArchers() > 0; }, 12.f));
  ASSERT_TRUE(knight->CanCharge());
  knight->DoCharge();
  const float before = Managers::Inst()->stats->GetStat(Stat::PortalsBeatenWithSquire);

  float last = knight->x();
  ASSERT_TRUE(RunUntil(
      [&] {
        const bool still = std::abs(knight->x() - last) < 0.001f && knight->x() > 20.f;
        last = knight->x();
        return still;
      },
      30.f));
  const float gap = portal->x() - knight->x();
  EXPECT_GE(gap, 2.5f - 0.3f) << "he stops short of it";
  EXPECT_LE(gap, 4.f + 0.3f);

  // His archers bring it down; what the portal's fall does to the island is not his business.
  portal->GetComponent<Damageable>()->isDead = true;
  RunSeconds(5.f);
  EXPECT_EQ(Managers::Inst()->stats->GetStat(Stat::PortalsBeatenWithSquire), before + 1.f) << "its fall counts once";
}

// Off to a formation and back: his band goes on holding fire until his next change of state.
TEST(Knight, LeavingAFormationHisBandHoldsFire) {
  LittleWorld world;
  const Ref<Knight> knight = world.Spawn<Knight>("Prefabs/Characters/Knight", 0.f);
  RunFrames(2);
  ASSERT_FALSE(knight->holdFire);
  knight->OnLeaveFormation();
  EXPECT_TRUE(knight->holdFire);
  EXPECT_FALSE(knight->isRetreating);
}

/// A knight at x 0 and the archer he leads.
std::pair<Ref<Knight>, Ref<Archer>> KnightAndArcher(LittleWorld& world) {
  const Ref<Knight> knight = world.Spawn<Knight>("Prefabs/Characters/Knight", 0.f);
  const Ref<Archer> archer = world.Spawn<Archer>("Prefabs/Characters/Archer", 1.f);
  RunFrames(2);
  archer->SetKnight(knight);
  return {knight, archer};
}

TEST(Knight, HisRecordLeavesTheSecondColoursOfHimAndHisBand) {
  LittleWorld world;
  const auto [knight, archer] = KnightAndArcher(world);
  const Color mark{0.1f, 0.2f, 0.3f, 1.f};
  for (const Ref<Character> looks : {knight->GetComponent<Character>(), archer->GetComponent<Character>()}) {
    looks->setOutfitSecondaryColor(mark);
  }
  knight->ApplyData(KnightData{.side = knight->side, .rank = 1});
  EXPECT_EQ(knight->GetComponent<Character>()->outfitSecondaryColor(), mark);
  EXPECT_EQ(archer->GetComponent<Character>()->outfitSecondaryColor(), mark);
}

// The pillar he was walking to is not saved; going there again would first send his whole band away.
TEST(Knight, SavedOnHisWayToAPillarHeKeepsHisBand) {
  LittleWorld world;
  const auto [knight, archer] = KnightAndArcher(world);
  knight->ApplyData(KnightData{.side = knight->side, .rank = 1, .state = int(Knight::State::GoingToPillar)});
  RunSeconds(1.f);
  EXPECT_EQ(knight->numArchers(), 1);
  EXPECT_EQ(archer->knight(), knight);
}

// Knights of one side stand behind the wall by rank, so a knight who changes sides takes a rank of his own there.
TEST(Knight, ASquireWhoTakesAStandsSideTakesARankOfHisOwnThere) {
  LittleWorld world;
  Dominion& realm = *Managers::Inst()->dominion;
  const Ref<PayableShield> stand = world.Spawn<PayableShield>("Prefabs/Buildings and Interactive/ShieldStand", -3.f);
  const Ref<Knight> knight = world.Spawn<Knight>("Prefabs/Characters/Knight", -5.f);
  const Ref<Knight> squire = world.Spawn<Knight>("Prefabs/Characters/Squire", 5.f);
  RunFrames(2);
  ASSERT_EQ(stand->side, Side::Left);
  knight->side = Side::Left;
  squire->side = Side::Right;
  realm.RankKnights();
  ASSERT_EQ(squire->rank, knight->rank);

  const Ref<DroppableShield> shield = world.Spawn<DroppableShield>("Prefabs/Objects/ToolShield", 5.f);
  shield->shieldShop = stand;
  squire->GrabShield(shield);
  EXPECT_EQ(squire->side, Side::Left);
  EXPECT_NE(squire->rank, knight->rank);
}

// Caught outside his wall with enemies near, a knight falls back facing them with his band shooting; inside it he
// runs. Both sides alike.
TEST(Knight, CaughtOutsideHisWallWithEnemiesNearHeFallsBackFacingThem) {
  struct Case {
    Side side;
    float x;
    bool retreats;
  };
  for (const Case& test : {Case{Side::Left, -15.f, true}, Case{Side::Left, -5.f, false}, Case{Side::Right, 15.f, true},
                           Case{Side::Right, 5.f, false}}) {
    LittleWorld world;
    Dominion& realm = *Managers::Inst()->dominion;
    realm.border = {-10.f, 10.f};
    const Ref<Knight> knight = world.Spawn<Knight>("Prefabs/Characters/Knight", test.x);
    RunFrames(2);
    knight->side = test.side;
    const Ref<SceneObject> enemy = Spawn("{extends: Prefabs/Base/Walker, layer: Enemies}");
    enemy->setPosition({test.x + 3.f * Sign(test.side), Util::GroundY, 0.f});
    realm.BecomeUnsafe();
    bool retreated = false;
    (void)RunUntil(
        [&] {
          knight->setX(test.x);  // where the night found him
          retreated = retreated || knight->isRetreating;
          return retreated;
        },
        3.f);
    EXPECT_EQ(retreated, test.retreats) << "at " << test.x;
  }
}

// A knight enabled while the dock stands on the island serves the dock's side, and takes his rank among the knights
// there, whichever side his last life served.
TEST(Knight, EnabledWithADockHeServesItsSideAndRanksThere) {
  LittleWorld world;
  Dominion& realm = *Managers::Inst()->dominion;
  const Ref<Knight> knight = world.Spawn<Knight>("Prefabs/Characters/Knight", -6.f);
  const Ref<Knight> other = world.Spawn<Knight>("Prefabs/Characters/Knight", -7.f);
  RunFrames(2);
  knight->side = other->side = Side::Left;
  realm.RankKnights();
  Pool::Despawn(knight->object());
  RunFrames(2);

  world.Spawn("Prefabs/Buildings and Interactive/BoatSailPosition", realm.campfirePosition + 20.f);
  const Ref<Knight> again = world.Spawn<Knight>("Prefabs/Characters/Knight", -6.f);
  ASSERT_EQ(again, knight);
  EXPECT_EQ(again->side, Side::Right);
  EXPECT_EQ(again->rank, 1) << "the first on his side";
  EXPECT_EQ(other->rank, 1);
}

// Knights are pooled: the next life of a knight who fell with a full purse, summoned to the boat or having stood on it
// starts afresh.
TEST(Knight, APooledKnightKeepsNothingOfHisLastLife) {
  LittleWorld world;
  const Ref<Knight> knight = world.Spawn<Knight>("Prefabs/Characters/Knight", 6.f);
  RunFrames(2);
  knight->GetComponent<Wallet>()->canGrabCoins = false;  // as a full purse leaves it
  knight->summonedToBoat = true;
  knight->bannerless = true;
  Pool::Despawn(knight->object());
  RunFrames(2);
  const Ref<Knight> again = world.Spawn<Knight>("Prefabs/Characters/Knight", -6.f);
  ASSERT_EQ(again, knight);
  RunFrames(2);
  EXPECT_TRUE(again->GetComponent<Wallet>()->canGrabCoins) << "he takes coins";
  EXPECT_FALSE(again->summonedToBoat);
  EXPECT_FALSE(again->bannerless);
}

// The knight statue's blessing, on either template: he goes on taking coins in, and strikes more often.
TEST(Knight, BlessedByTheStatueHeStillTakesCoinsAndStrikesSooner) {
  for (const char* name : {"Prefabs/Characters/Squire", "Prefabs/Characters/Knight"}) {
    LittleWorld world;
    const Ref<Knight> knight = world.Spawn<Knight>(name, 0.f);
    RunFrames(2);
    knight->ActivateStatueBuff();
    const Wallet& purse = *knight->GetComponent<Wallet>();
    EXPECT_TRUE(purse.canGrabCoins) << name;
    EXPECT_FALSE(purse.IsFull()) << name << " has room for coins";
    EXPECT_GT(purse.payTaxesAbove, 1) << name << " keeps more of them back";
    const float blessed = FieldOf<float>(*knight, "_statueBuffSlashCooldown");
    EXPECT_GT(blessed, 0.f) << name;
    EXPECT_LT(blessed, FieldOf<float>(*knight, "_slashCooldown")) << name;
  }
}

}  // namespace
