#include "soldiers/hiding_spot.h"

#include "realm/dominion.h"
#include "units/little_world.h"

namespace {

/// Counts what the spot it hides in tells it.
class CountingHider : public Component, public HidingSpot::IHider {
 public:
  void OnHidingSpotDisable(Ref<HidingSpot>) override { ++calls; }

  int calls = 0;
};

}  // namespace

REFLECT(CountingHider, Component) {}

namespace {

std::vector<float> PlacesOf(Side side) {
  std::vector<float> places;
  for (const Ref<HidingSpot>& spot : Managers::Inst()->dominion->GetHidingSpotList(side)) places.push_back(spot->x());
  return places;
}

// A unit looking for a spot meets the innermost first; one right at the campfire is on the right.
TEST(HidingSpot, EachSideListsItsSpotsFromTheCampfireOutwards) {
  LittleWorld world;
  const Dominion& realm = *Managers::Inst()->dominion;
  const float campfire = realm.campfirePosition;
  for (const float offset : {8.f, -2.f, 0.f, -9.f, 3.f}) {
    world.Spawn<HidingSpot>("Prefabs/Objects/HidingSpot", campfire + offset);
  }
  RunFrames(2);
  EXPECT_EQ(PlacesOf(Side::Right), (std::vector<float>{campfire, campfire + 3.f, campfire + 8.f}));
  EXPECT_EQ(PlacesOf(Side::Left), (std::vector<float>{campfire - 2.f, campfire - 9.f}));
}

// A spot that goes tells its hider once, keeps it, and leaves the lists, even after being moved over to the other
// side of the campfire; a free one tells nobody.
TEST(HidingSpot, DisabledItTellsItsHiderAndIsListedNoMore) {
  for (const bool occupied : {true, false}) {
    LittleWorld world;
    const Dominion& realm = *Managers::Inst()->dominion;
    const Ref<HidingSpot> spot = world.Spawn<HidingSpot>("Prefabs/Objects/HidingSpot", realm.campfirePosition - 5.f);
    RunFrames(2);
    ASSERT_EQ(realm.GetHidingSpotList(Side::Left).size(), 1u);
    const Ref<CountingHider> hider = Spawn("{}")->AddComponent<CountingHider>();
    if (occupied) spot->SetHider(hider);

    spot->setX(realm.campfirePosition + 5.f);
    spot->setEnabled(false);
    RunFrames(2);
    EXPECT_EQ(hider->calls, occupied ? 1 : 0) << occupied;
    EXPECT_EQ(spot->IsOccupied(), occupied);
    for (const Side side : {Side::Left, Side::Right}) EXPECT_TRUE(realm.GetHidingSpotList(side).empty()) << occupied;
  }
}

}  // namespace
