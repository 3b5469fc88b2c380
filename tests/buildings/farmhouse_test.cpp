/*
 * Follows farmhouses as they sow and give up fields, and stables as they take on keepers.
 * Buildings are mostly spawned already finished, then given time to act, and the results are read
 * from the house's farmlands and stableKeepers lists. The deity's status in the campaign save and
 * the world's season decide how many fields a house holds. Both are shared state, so a test sets
 * them before the house gets its time to sow.
 */
#include "buildings/farms/farmhouse.h"
#include "buildings/construction/workable_building.h"
#include "buildings/farms/farmland.h"
#include "buildings/farms/stable_keeper.h"
#include "common/scene/managers.h"
#include "economy/statues/deity.h"
#include "saves/campaign_save_data.h"
#include "support/realm_fixture.h"
#include "units/damageable.h"
#include "world/world.h"

namespace {

/// A finished building of the farms.
Ref<Farmhouse> SpawnFinished(std::string_view what, float x) {
  const Ref<SceneObject> house = Spawn(Format(R"(
extends: "Prefabs/Buildings and Interactive/{0}"
position: [{1}, 0.875, 0]
)",
                                              what, x));
  // Loading a full record of build points finishes the building at once, so no scaffolding hides
  // it and no workers are needed.
  house->GetComponent<WorkableBuilding>()->ApplyData(WorkableBuildingData{100.f});
  return house->GetComponent<Farmhouse>();
}

// The places are sorted because the tests compare them in order from left to right, while the
// house keeps its fields in an order of its own.
std::vector<float> FieldsOf(Ref<Farmhouse> house) {
  std::vector<float> places;
  for (const Ref<Farmland>& field : house->farmlands) places.push_back(field->x());
  std::ranges::sort(places);
  return places;
}

using AFarmhouse = RealmTest;

TEST_F(AFarmhouse, SowsARowToEachSideAndExtendsItWhileTheDeityBlessesIt) {
  CampaignSaveData::current()->SetDeityStatus(Deity::Farmer, DeityStatus::Activated);
  const Ref<Farmhouse> house = SpawnFinished("Farm1", 0.f);
  RunSeconds(1.f);
  EXPECT_THAT(FieldsOf(house), testing::ElementsAre(-4.2f, -2.6f, 2.6f, 4.2f))
      << "two of its own and two of the deity's";

  // Without the deity the last field of a row goes at its next stroke of work.
  CampaignSaveData::current()->SetDeityStatus(Deity::Farmer, DeityStatus::CoinLocked);
  const Ref<Farmland> last = house->farmlands.back();
  // The place is noted before the work, since the stroke makes the house drop the field and the
  // check then needs only the number.
  const float lastX = last->x();
  last->ReceiveFarming();
  EXPECT_FALSE(last->farmable);
  EXPECT_EQ(std::ranges::count(FieldsOf(house), lastX), 0);
}

TEST_F(AFarmhouse, InWinterGivesUpAWorkedFieldAndTheRowBeyondIt) {
  CampaignSaveData::current()->SetDeityStatus(Deity::Farmer, DeityStatus::Activated);
  const Ref<Farmhouse> house = SpawnFinished("Farm1", 0.f);
  RunSeconds(1.f);
  ASSERT_THAT(FieldsOf(house), testing::ElementsAre(-4.2f, -2.6f, 2.6f, 4.2f));
  // The right-hand row is copied out first, because the house's own list loses these fields once
  // they are given up.
  std::vector<Ref<Farmland>> right;
  for (const Ref<Farmland>& field : house->farmlands)
    if (field->x() > 0.f) right.push_back(field);

  Managers::Inst()->world->seasonSpawnPercent = 0.f;  // winter has set in
  ASSERT_TRUE(Managers::Inst()->world->IsWinter());
  // The inner field is the one at 2.6. Working it must also release the one at 4.2, which lies
  // beyond it and was not touched itself.
  const auto inner = std::ranges::min(right, {}, [](const Ref<Farmland>& field) { return field->x(); });
  inner->ReceiveFarming();
  EXPECT_THAT(FieldsOf(house), testing::ElementsAre(-4.2f, -2.6f)) << "the other row is untouched";
  // A released field may be gone altogether or merely no longer farmable, and both are accepted.
  for (const Ref<Farmland>& field : right) EXPECT_FALSE(field && field->farmable) << "released";
}

// Its building stands hidden behind the scaffolding until the workers finish it, and the house sows whenever it is not
// winter from then on.
TEST_F(AFarmhouse, BuiltInWinterSowsItsRowsWhenTheWinterIsOver) {
  World& world = *Managers::Inst()->world;
  // The value is kept so that the same season can be put back later in the test.
  const float spring = world.seasonSpawnPercent;
  world.seasonSpawnPercent = 0.f;  // winter has set in
  const Ref<SceneObject> site = Spawn(R"(
extends: "Prefabs/Buildings and Interactive/Farm1"
position: [0, 0.875, 0]
)");
  RunFrames(2);
  const Ref<WorkableBuilding> building = site->GetComponent<WorkableBuilding>();
  ASSERT_TRUE(building->underConstruction());
  ASSERT_FALSE(site->activeSelf()) << "hidden behind its scaffolding";
  building->CompleteConstruction();
  const Ref<Farmhouse> house = site->GetComponent<Farmhouse>();
  // The house is finished and active during these four seconds, so only the winter can keep it
  // from sowing.
  RunSeconds(4.f);
  ASSERT_TRUE(site->activeInHierarchy());
  EXPECT_THAT(FieldsOf(house), testing::IsEmpty()) << "nothing is sown in winter";

  // No deity is activated here, so the house sows one field to each side and not two.
  world.seasonSpawnPercent = spring;
  RunSeconds(4.f);
  EXPECT_THAT(FieldsOf(house), testing::ElementsAre(-2.6f, 2.6f));
}

TEST_F(AFarmhouse, AsAStableTakesTheNearestKeepersItHasPlacesFor) {
  const auto spawnKeeper = [](float x) {
    return Spawn(Format("{{extends: Prefabs/Characters/StableKeeper, position: [{0}, 0.875, 0]}}", x))
        ->GetComponent<StableKeeper>();
  };
  // The keepers stand 1, 9 and 0.5 units from where the stable will be, and are spawned before it.
  // The stable has to choose the two nearest itself, whatever the order they came in.
  const Ref<StableKeeper> near = spawnKeeper(1.f);
  const Ref<StableKeeper> far = spawnKeeper(9.f);
  const Ref<StableKeeper> nearer = spawnKeeper(-0.5f);
  RunFrames();
  const Ref<Farmhouse> stable = SpawnFinished("Stable", 0.f);
  RunFrames(2);
  EXPECT_TRUE(near->IsAssignedToStable());
  EXPECT_TRUE(nearer->IsAssignedToStable());
  EXPECT_FALSE(far->IsAssignedToStable());
  EXPECT_EQ(stable->GetMaxSteeds(), 2);
  // The far keeper is still free, so the refusal comes from the lack of a place and not from a
  // lack of keepers.
  EXPECT_FALSE(stable->TryFetchStableKeeper()) << "it has no third place";
}

using AStableKeeper = RealmTest;

// He joins the nearest stable with a place as he comes into the world, before his record is read.
TEST_F(AStableKeeper, LoadedGoesBackToTheStableHeWasSavedWith) {
  const Ref<Farmhouse> near = SpawnFinished("Stable", 0.f);
  const Ref<Farmhouse> far = SpawnFinished("Stable", 20.f);
  RunFrames(2);
  const auto spawnKeeper = [](float x) {
    return Spawn(Format("{{extends: Prefabs/Characters/StableKeeper, position: [{0}, 0.875, 0]}}", x))
        ->GetComponent<StableKeeper>();
  };
  // At 19 he is one unit from the stable at 20 and joins it, so his record is tied to the far
  // stable.
  const Ref<StableKeeper> saved = spawnKeeper(19.f);
  RunFrames();
  const SavedRecord record = saved->RetrieveData();

  const Ref<StableKeeper> loaded = spawnKeeper(1.f);
  RunFrames();
  // This must hold before the record is read, or the test would not show a move. Reading it has to
  // take him off the near stable's list as well as put him on the far one's, or he would fill a
  // place in both.
  ASSERT_EQ(std::ranges::count(near->stableKeepers, loaded), 1);
  loaded->ApplyData(record);
  EXPECT_EQ(std::ranges::count(far->stableKeepers, loaded), 1);
  EXPECT_EQ(std::ranges::count(near->stableKeepers, loaded), 0);
}

TEST_F(AStableKeeper, StrikesNoMoreEnemiesAtOnceThanHeMay) {
  const Ref<StableKeeper> keeper =
      Spawn("{extends: Prefabs/Characters/StableKeeper, components: {StableKeeper: {maxNumHitEnemies: 2}}}")
          ->GetComponent<StableKeeper>();
  std::vector<Ref<Damageable>> enemies;
  // With a width of 0.1 the three colliders reach from 0.15 to 0.65, all inside the struck area
  // from 0 to 1. Only the limit of two can spare one of them.
  for (const float x : {0.2f, 0.4f, 0.6f}) {
    enemies.push_back(Spawn(Format(R"(
position: [{0}, 0, 0]
layer: Enemies
components:
  Rigidbody: {{gravityScale: 0}}
  BoxCollider: {{isTrigger: true, size: [0.1, 0.5], offset: [0, 0.25]}}
  Damageable: {{damagedBy: [Knight], useHitPoints: true, initialHitPoints: 5}}
)",
                                   x))
                          ->GetComponent<Damageable>());
  }
  RunFrames();
  keeper->DoDamageArea({0.f, 0.f, 1.f, 1.f}, 1, {0.f, 0.f});
  const auto hurt = std::ranges::count_if(enemies, [](const Ref<Damageable>& enemy) { return enemy->hitPoints() < 5; });
  EXPECT_EQ(hurt, 2);
}

}  // namespace
