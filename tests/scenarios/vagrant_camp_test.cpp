#include <cmath>

#include "citizens/beggar_camp.h"
#include "economy/citizen_house_payable.h"
#include "economy/wilds/payable_tree.h"
#include "support/scenario.h"
#include "world/nature/forest.h"
#include "world/nature/forest_item.h"

namespace {

// A vagrants' camp stands among its woods, and once the trees on its side of the realm are felled it fades and leaves a
// house whose residents come out for a coin.
TEST(VagrantCamp, FelledUpToItsGladeItLeavesACitizenHouse) {
  Scenario game;
  game.Run(20.f);
  const Ref<BeggarCamp> camp = game.Nearest<BeggarCamp>(0.f);
  ASSERT_TRUE(camp) << "the island has a vagrants' camp";
  const Ref<ForestItem> item = camp->GetComponent<ForestItem>();
  ASSERT_TRUE(item && item->forest()) << "the camp is one of its woods'";
  EXPECT_GE(item->DistanceFromForestEdge(), 1.f) << "and stands well inside them";
  EXPECT_TRUE(Scenes::FindComponents<CitizenHousePayable>().empty());
  const float at = camp->x();

  // The trees between the camp and the realm's middle fall.
  const Ref<Forest> woods = item->forest();
  for (const Ref<PayableTree>& tree : Scenes::FindComponents<PayableTree>()) {
    const Ref<ForestItem> member = tree->GetComponent<ForestItem>();
    if (member && member->forest() == woods && std::abs(tree->x()) < std::abs(at)) Destroy(tree->object());
  }
  // The woods' edge then works in towards the camp, one fading shrub or far tree after another, each after its own
  // wait (a few seconds either side of ten): the camp goes once the edge reaches it.
  const bool left = game.RunUntil([&] { return !Scenes::FindComponents<CitizenHousePayable>().empty(); }, 300.f);
  ASSERT_TRUE(left) << "the camp leaves a house";
  const Ref<CitizenHousePayable> house = Scenes::FindComponents<CitizenHousePayable>().front();
  EXPECT_NEAR(house->x(), at, 0.01f);
  game.Run(3.f);
  EXPECT_FALSE(camp) << "and is gone";
  game.Teleport(at + 1.f);
  game.Run(1.f);
  game.Show("citizen house");
}

}  // namespace
