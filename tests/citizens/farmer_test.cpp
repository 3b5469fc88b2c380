#include "citizens/farmer.h"
#include "buildings/construction/workable_building.h"
#include "buildings/farms/farmhouse.h"
#include "buildings/farms/farmland.h"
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
    realm.isDaytime = true;
    const Ref<Farmer> farmer = world.Spawn<Farmer>("Prefabs/Characters/Farmer", 4.f);
    ASSERT_TRUE(RunUntil([&] { return farmer->state() == Farmer::State::Farming; }, 30.f)) << "by day he farms";

    realm.BecomeUnsafe();
    realm.isDaytime = false;
    ASSERT_TRUE(RunUntil([&] { return farmer->state() == Farmer::State::Sheltering; }, 5.f));
    RunSeconds(15.f);
    if (shelter.nearHouse > 0.f) {
      EXPECT_LE(std::abs(farmer->x() - house->x()), shelter.nearHouse) << "under the farm's roof";
    } else {
      EXPECT_LE(std::abs(farmer->x() - realm.campfirePosition), shelter.nearCampfire) << "by the campfire";
    }
  }
}

}  // namespace
