#include <optional>

#include "citizens/fish.h"
#include "citizens/pets/cat.h"
#include "citizens/pets/dog.h"
#include "monarch/player.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/droppables/coin.h"
#include "wildlife/aquatic_population_controller.h"
#include "wildlife/boar_piglet.h"
#include "wildlife/critter.h"
#include "wildlife/deer.h"
#include "world/world.h"

namespace {

/// Where the earth ends and the grass begins, and where the river ends and the air begins.
constexpr float GroundTop = World::GroundLevelHeight;
constexpr float RiverTop = 0.f;
/// A coin lies on the round body at its centre.
constexpr float CoinRadius = 0.125f;
constexpr float Tolerance = 0.1f;

/// Every creature of a kind, by name and height, for the messages.
template <class T>
std::vector<std::pair<std::string, float>> Heights() {
  std::vector<std::pair<std::string, float>> heights;
  for (const Ref<T>& found : Scenes::FindComponents<T>()) heights.emplace_back(found->object()->name(), found->y());
  return heights;
}

template <class T>
void ExpectStanding(std::string_view kind, int& count) {
  for (const auto& [name, y] : Heights<T>()) {
    ++count;
    EXPECT_NEAR(y, GroundTop, Tolerance) << kind << " " << name << " does not stand on the grass";
  }
}

// After a minute and a half on the first island, whatever walks stands on the grass, a coin that was dropped lies on
// it, and the fish swim in the river.
TEST(Ground, AnimalsAndCoinsRestOnTheGrassAndFishSwimInTheRiver) {
  Road road;
  std::optional<Scenario> game;
  try {
    game.emplace();
  } catch (const std::exception& error) {
    road.Stop(error.what());
    ROAD_ENDS(road);
  }
  const float x = game->monarch()->x();
  game->Spawn("Prefabs/Objects/Coin", x + 2.f);
  game->Run(90.f);
  game->Show("ground");
  ROAD_SKIPS_IF_BLOCKED(road);

  int walkers = 0;
  ExpectStanding<Deer>("deer", walkers);
  ExpectStanding<Critter>("critter", walkers);
  ExpectStanding<BoarPiglet>("piglet", walkers);
  ExpectStanding<Dog>("dog", walkers);
  ExpectStanding<Cat>("cat", walkers);
  EXPECT_GT(walkers, 0) << "no animal came to the island to be judged";

  int coins = 0;
  for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) {
    if (coin->pickedUp() || coin->IsFake() || coin->parentShopRef || coin->thiefRef()) continue;
    ++coins;
    EXPECT_NEAR(coin->y(), GroundTop + CoinRadius, Tolerance)
        << "coin " << coin->object()->name() << " does not lie on the grass";
  }
  EXPECT_GT(coins, 0) << "the dropped coin is gone";

  // One keeper of fish for the one river: two would fill it twice over.
  EXPECT_EQ(Scenes::FindComponents<AquaticPopulationController>().size(), 1u);
  const std::vector<std::pair<std::string, float>> fish = Heights<Fish>();
  EXPECT_FALSE(fish.empty()) << "no fish swim in the river";
  for (const auto& [name, y] : fish) EXPECT_LT(y, RiverTop) << "fish " << name << " is out of the water";
  ROAD_ENDS(road);
}

}  // namespace
