#include "buildings/castle/castle.h"
#include "buildings/castle/banker.h"
#include "buildings/construction/scaffolding.h"
#include "buildings/construction/workable_building.h"
#include "buildings/walls/tower.h"
#include "buildings/walls/wall.h"
#include "common/scene/managers.h"
#include "common/scene/tags.h"
#include "economy/payable_upgrade.h"
#include "economy/shops/payable_shield.h"
#include "economy/shops/shop_planner.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_loop.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "presentation/blend/blender.h"
#include "realm/dominion.h"
#include "saves/saved_record.h"
#include "support/realm_fixture.h"
#include "units/droppables/droppable_shield.h"
#include "units/little_world.h"

namespace {

Ref<SceneObject> SpawnAt(std::string_view what, float x) {
  return Spawn(Format(R"(
extends: "Prefabs/Buildings and Interactive/{0}"
position: [{1}, 0.875, 0]
)",
                      what, x));
}

/// The level of the wall that stands, or is being built, nearest to `x`.
int WallLevelNear(float x) {
  int level = 0;
  float nearest = 1.f;
  for (const Ref<SceneObject>& site : Scenes::FindAllWithTag(Tags::ScaffoldingWall)) {
    const Ref<Scaffolding> scaffolding = site->GetComponent<Scaffolding>();
    if (scaffolding && std::abs(site->x() - x) < nearest) level = scaffolding->building->GetComponent<Wall>()->level;
  }
  return level;
}

int TowerLevelNear(float x) {
  for (const Ref<SceneObject>& site : Scenes::FindAllWithTag(Tags::ScaffoldingTower))
    if (std::abs(site->x() - x) < 1.f) return site->GetComponent<Scaffolding>()->building->GetComponent<Tower>()->level;
  return 0;
}

/// The castle stands a few frames, and is upgraded to the next level before anything is built.
void UpgradeAtOnce(Ref<SceneObject> castle) {
  RunFrames(3);
  const Ref<PayableUpgrade> upgrade = castle->GetComponent<PayableUpgrade>();
  ASSERT_TRUE(upgrade && upgrade->HasUpgrade());
  upgrade->UpgradeNow();
  RunFrames(3);
}

using ACastle = RealmTest;

TEST_F(ACastle, OfTheThirdLevelRaisesTheNearestWallsAndQueuesTheScythe) {
  SpawnAt("Wall0", -5.f);
  SpawnAt("Wall0", 6.f);
  SpawnAt("Wall0", 8.f);
  SpawnAt("Wall0", -13.f);
  SpawnAt("Castle3", 0.f);
  RunFrames(3);
  EXPECT_EQ(WallLevelNear(-5.f), 1);
  EXPECT_EQ(WallLevelNear(6.f), 1);
  EXPECT_EQ(WallLevelNear(8.f), 0) << "only the nearest on each side";
  EXPECT_EQ(WallLevelNear(-13.f), 0) << "beyond 12 units";

  ShopPlanner& planner = *Managers::Inst()->shopPlanner;
  EXPECT_FALSE(planner.IsPlacedOrQueued(ShopType::Scythe));
  RunSeconds(2.1f);
  EXPECT_TRUE(planner.IsPlacedOrQueued(ShopType::Scythe));
}

TEST_F(ACastle, OfTheThirdLevelStillQueuesTheScytheWhenUpgradedAgainAtOnce) {
  UpgradeAtOnce(SpawnAt("Castle3", 0.f));
  ASSERT_EQ(Managers::Inst()->dominion->castle->level, CastleLevel::Castle4);

  ShopPlanner& planner = *Managers::Inst()->shopPlanner;
  EXPECT_FALSE(planner.IsPlacedOrQueued(ShopType::Scythe)) << "the village's delay still holds";
  RunSeconds(2.1f);
  EXPECT_TRUE(planner.IsPlacedOrQueued(ShopType::Scythe));
}

TEST_F(ACastle, OfStoneRaisesWallsToTheThirdLevelAndTowersToTheSecond) {
  SpawnAt("Wall0", 5.f);
  SpawnAt("Tower0", -6.f);
  SpawnAt("Castle5", 0.f);
  RunFrames(3);
  EXPECT_EQ(WallLevelNear(5.f), 3);
  EXPECT_EQ(TowerLevelNear(-6.f), 2);
}

TEST_F(ACastle, OfIronRaisesBothToTheFifthLevelAndQueuesTheForge) {
  SpawnAt("Wall0", -4.f);
  SpawnAt("Tower0", 7.f);
  // Its shield stands want the banners' heraldry, which is not under test here.
  Spawn(R"(
extends: "Prefabs/Buildings and Interactive/Castle7"
components: {Castle: {shieldShopPlaceholders: []}}
)");
  RunFrames(3);
  EXPECT_EQ(WallLevelNear(-4.f), 5);
  EXPECT_EQ(TowerLevelNear(7.f), 5);
  EXPECT_TRUE(Managers::Inst()->shopPlanner->IsPlacedOrQueued(ShopType::Forge));
}

TEST_F(ACastle, OfIronUpgradedBeforeTheKeepWasBuiltOpensTheShieldStandsOnceItsOwnKeepIsBuilt) {
  UpgradeAtOnce(SpawnAt("Castle6", 0.f));
  const Ref<Castle> castle = Managers::Inst()->dominion->castle;
  ASSERT_EQ(castle->level, CastleLevel::Castle7);
  const std::vector<Ref<PayableShield>> stands = Scenes::FindComponents<PayableShield>();
  ASSERT_FALSE(stands.empty());
  for (const Ref<PayableShield>& stand : stands) EXPECT_TRUE(stand->castleConstructing) << "the keep is not built yet";

  const Ref<WorkableBuilding> ironKeep = castle->GetComponentInChildren<WorkableBuilding>(true);
  ASSERT_TRUE(ironKeep && ironKeep->underConstruction());
  ironKeep->CompleteConstruction();
  for (const Ref<PayableShield>& stand : stands) EXPECT_FALSE(stand->castleConstructing);
}

// The island's save brings back the keep's stands where the castle made them, one with its shield on offer, and the
// castle after them, which moves the place of each stand's shield beside its keep.
TEST(ALoadedCastle, LaysTheShieldThatAStandOffersBesideItsKeepWhereAPeasantTakesIt) {
  LittleWorld world;
  // The light of the day, which the castle's fire reads.
  const Ref<SceneObject> blender = Spawn("{name: Blender, extends: Prefabs/Managers/Blender}");
  blender->SetParent(Managers::Inst()->object());
  Managers::Inst()->blender = blender->GetComponent<Blender>();
  Managers::Inst()->blender->Init();
  // Where the castle makes a stand, its foot below the ground.
  const Ref<SceneObject> made = Spawn(R"(
extends: "Prefabs/Buildings and Interactive/CastleShieldShop"
position: [1.6, 0, -0.1]
)");
  const Ref<PayableShield> stand = made->GetComponent<PayableShield>();
  stand->ApplyData(PayableShieldData{PayableShield::Status::Available});
  SpawnAt("Castle7", 0.f)->GetComponent<Castle>()->ApplyData(CastleData{});
  // The realm's borders would want the banners of an island.
  Managers::Inst()->dominion->setEnabled(false);
  RunFrames(3);
  const Ref<DroppableShield> shield = LittleWorld::Find<DroppableShield>();
  ASSERT_TRUE(shield);
  EXPECT_NEAR(shield->position().y, stand->shieldPosition->position().y, 0.01f) << "it lies where the stand keeps it";

  world.Spawn("Prefabs/Characters/Peasant", 5.f);
  EXPECT_TRUE(RunUntil([] { return !Scenes::FindAllWithTag(Tags::Squire).empty(); }, 30.f)) << "a peasant takes it up";
  EXPECT_EQ(stand->status(), PayableShield::Status::Taken);
}

TEST_F(ACastle, OfTheFourthLevelBringsTheBankerOnce) {
  SpawnAt("Castle4", 0.f);
  RunFrames(2);
  const Ref<Banker> banker = Managers::Inst()->dominion->banker;
  ASSERT_TRUE(banker);
  SpawnAt("Castle4", 0.f)->GetComponent<Castle>()->CatchupToLevel(false);
  EXPECT_EQ(Scenes::FindComponents<Banker>().size(), 1u);
}

/// The rows of the picture, counted from the bottom, in which the two pictures differ.
std::vector<int> RowsThatDiffer(const Bitmap& one, const Bitmap& other) {
  std::vector<int> rows;
  for (int y = 0; y < one.height(); ++y) {
    for (int x = 0; x < one.width(); ++x) {
      const Color32 a = one.at(x, y), b = other.at(x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

// The castle stands in front of the soil. Its heap of coins rises out of the ground as the banker's stash grows: at
// no coins nothing of it shows, and with more it shows at the door, above the ground line and over the walls.
TEST_F(ACastle, ShowsTheBankersHeapOnlyAboveTheGround) {
  Spawn(R"(components: {Camera: {orthographicSize: 5, backgroundColor: "#000040"}})");
  Shader::SetGlobalColor("_CustomAmbientColour", Color::white);
  Spawn(R"(
extends: Prefabs/Tiles/Bare
position: [-2, 0, 0.4]
)");
  const Ref<Castle> castle = SpawnAt("Castle4", 0.f)->GetComponent<Castle>();
  RunFrames(2);
  ASSERT_TRUE(castle->stash);
  Managers::Inst()->dominion->banker->object()->setX(20.f);
  // The camera's ten units fill 720 rows, 72 to the unit, with the world's 0 at row 360.
  const int groundRow = 360 + static_cast<int>(castle->y() * 72.f);

  for (const int coins : {0, 10, 120}) {
    SCOPED_TRACE(Format("{0} coins", coins));
    castle->SetStash(coins);
    const Bitmap shown = RenderLoop::TakePicture();
    castle->stash->setEnabled(false);
    const Bitmap without = RenderLoop::TakePicture();
    castle->stash->setEnabled(true);

    const std::vector<int> rows = RowsThatDiffer(shown, without);
    if (coins == 0) {
      EXPECT_TRUE(rows.empty()) << "the heap shows from row " << rows.front() << ", the ground line is " << groundRow;
      continue;
    }
    ASSERT_FALSE(rows.empty()) << "the heap is hidden";
    EXPECT_GE(rows.front(), groundRow) << "the heap shows below the ground line";
  }
}

TEST_F(ACastle, BecomesTheRealmsCentre) {
  const Ref<Castle> castle = SpawnAt("Castle1", 3.f)->GetComponent<Castle>();
  RunFrames(2);
  EXPECT_EQ(Managers::Inst()->dominion->castle, castle);
  EXPECT_TRUE(Managers::Inst()->dominion->castleBuilt);
  EXPECT_FLOAT_EQ(Managers::Inst()->dominion->campfirePosition, 3.f);
}

}  // namespace
