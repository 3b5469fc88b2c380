#include "citizens/farmer.h"
#include "buildings/construction/workable_building.h"
#include "buildings/farms/farmhouse.h"
#include "buildings/farms/farmland.h"
#include "common/scene/pool.h"
#include "economy/wilds/forageable_bush.h"
#include "economy/wilds/payable_bush.h"
#include "engine/animation/animator.h"
#include "realm/dominion.h"
#include "realm/holder.h"
#include "units/little_world.h"

namespace {

struct Shelter {
  const char* farm;
  float nearHouse, nearCampfire;
};

// A farmer of a farm of the given level, by day and by night.
TEST(Farmer, FarmsByDayAndAtNightSheltersAtARoofedFarmElseByTheCampfire) {
  for (const Shelter& shelter : {Shelter{"Farm2", 0.5f, -1.f}, Shelter{"Farm1", -1.f, 2.5f}}) {
    SCOPED_TRACE(shelter.farm);
    LittleWorld world;
    Dominion& realm = *Managers::Inst()->dominion;
    Managers::Inst()->holder->farmlandPrefab =
        Content::Load<SceneObject>("Prefabs/Buildings and Interactive/Farmland")->GetComponent<Farmland>();
    const Ref<SceneObject> house = world.Spawn(Format("Prefabs/Buildings and Interactive/{0}", shelter.farm), 10.f);
    house->GetComponent<WorkableBuilding>()->ApplyData(WorkableBuildingData{100.f});
    LittleWorld::SetHour(12.f);
    const Ref<Farmer> farmer = world.Spawn<Farmer>("Prefabs/Characters/Farmer", 4.f);
    ASSERT_TRUE(RunUntil([&] { return farmer->state() == Farmer::State::Farming; }, 30.f)) << "by day he farms";

    LittleWorld::SetHour(21.f);
    ASSERT_TRUE(RunUntil([&] { return farmer->state() == Farmer::State::Sheltering; }, 5.f));
    RunSeconds(15.f);
    if (shelter.nearHouse > 0.f) {
      EXPECT_LE(std::abs(farmer->x() - house->x()), shelter.nearHouse) << "under the farm's roof";
    } else {
      EXPECT_LE(std::abs(farmer->x() - realm.campfirePosition), shelter.nearCampfire) << "by the campfire";
    }
  }
}

// A berry bush paid for by day, and a farmer without a field.
class ForagingFarmer : public testing::Test {
 protected:
  void SetUp() override {
    LittleWorld::SetHour(12.f);
    bush = Spawn("{extends: Prefabs/Environment/BerryBush, position: [6, 0.875, 0]}")->GetComponent<PayableBush>();
    bush->Pay();
    cluster = bush->GetComponentInChildren<ForageableBush>();
  }

  LittleWorld world;
  Ref<PayableBush> bush;
  Ref<ForageableBush> cluster;
};

// The forage job that a farmer is given as he joins the realm is his to keep.
TEST_F(ForagingFarmer, KeepsTheJobHeIsGivenAsHeJoins) {
  world.Spawn<Farmer>("Prefabs/Characters/Farmer", 2.f);
  int frames = 0;
  while (cluster->ActorsNeeded() > 0 && frames < 600) {
    RunFrames();
    ++frames;
  }
  EXPECT_LT(frames, 300) << "he walks straight there, not after his first idle pause";
}

// A farmer despawned in the middle of a step leaves the bush to the next one.
TEST_F(ForagingFarmer, DespawnedAtTheBushHeLeavesItToTheNext) {
  const Ref<Farmer> farmer = world.Spawn<Farmer>("Prefabs/Characters/Farmer", 2.f);
  ASSERT_TRUE(RunUntil([&] { return cluster->ActorsNeeded() == 0; }, 20.f)) << "he starts a step";
  Pool::Despawn(farmer->object());
  EXPECT_EQ(cluster->ActorsNeeded(), 1);
}

// A farmer switched off and on again still answers the bell that called him; one out of the pool huddles against the
// night as a new one does, though his animator forgot it when he was put away.
TEST(Farmer, SwitchedOnAgainKeepsTheBellsCallAndOutOfThePoolHuddlesAtNight) {
  LittleWorld world;
  LittleWorld::SetHour(12.f);
  const Ref<Farmer> farmer = world.Spawn<Farmer>("Prefabs/Characters/Farmer", 2.f);
  RunSeconds(1.f);
  farmer->summonedToBoat = true;
  farmer->setEnabled(false);
  farmer->setEnabled(true);
  EXPECT_TRUE(farmer->summonedToBoat);

  LittleWorld::SetHour(22.f);
  RunFrames(2);
  const Ref<Animator> animator = farmer->GetComponentInChildren<Animator>();
  ASSERT_TRUE(animator->GetBool(Animator::StringToHash("Winter")));
  Pool::Despawn(farmer->object());
  const Ref<Farmer> again = world.Spawn<Farmer>("Prefabs/Characters/Farmer", 2.f);
  ASSERT_EQ(again, farmer) << "the same farmer, out of the pool";
  RunFrames(2);
  EXPECT_TRUE(animator->GetBool(Animator::StringToHash("Winter")));
}

// Called to a boat that is not there, a farmer goes on farming life.
TEST(Farmer, SummonedToABoatThatIsNotThereHeGoesBackToIdling) {
  LittleWorld world;
  const Ref<Farmer> farmer = world.Spawn<Farmer>("Prefabs/Characters/Farmer", 2.f);
  RunSeconds(1.f);
  farmer->summonedToBoat = true;
  RunSeconds(2.f);
  EXPECT_NE(farmer->state(), Farmer::State::Inert);
  EXPECT_FALSE(farmer->summonedToBoat);
}

}  // namespace
