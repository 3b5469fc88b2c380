#include <optional>

#include "monarch/player.h"
#include "platform/stats/stats.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "wildlife/critter.h"
#include "wildlife/deer.h"
#include "wildlife/population_controller.h"
#include "world/nature/gaps.h"

namespace {

int LooseCoins() {
  int count = 0;
  for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) count += coin->pickedUp() ? 0 : 1;
  return count;
}

// What a hunter's arrow brings down pays: a deer two coins and a critter one, each counted.
TEST(FirstIsland, AKilledDeerDropsTwoCoinsAndACritterOne) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  const Stats& stats = *game->managers()->stats;
  const float away = game->monarch()->x() + 12.f;
  for (const auto& [path, coins, stat] : {std::tuple{"Prefabs/Wildlife/Deer", 2, Stat::HuntedDeers},
                                          std::tuple{"Prefabs/Wildlife/Critter", 1, Stat::HuntedBunnies}}) {
    const Ref<SceneObject> animal = game->Spawn(path, away);
    if (!animal) road.Stop(Format("No {0} could be spawned", path));
    if (!animal) ROAD_ENDS(road);
    game->Run(0.5f);
    const int before = LooseCoins();
    const float counted = stats.GetStat(stat);
    animal->GetComponent<Damageable>()->ReceiveDamage(1, nullptr, DamageSource::Arrow);
    game->Run(0.5f);
    EXPECT_EQ(LooseCoins() - before, coins) << path;
    EXPECT_EQ(stats.GetStat(stat), counted + 1.f) << path;
  }
  ROAD_ENDS(road);
}

// Game keeps to the woods between the camp and the vagrants' camps too, where the archers of a young realm hunt: a
// few steps beyond its first walls.
TEST(FirstIsland, DeerRoamWithinReachOfTheFirstArchers) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  const float camp = game->managers()->dominion->campfirePosition;
  int herdsNear = 0;
  for (const Ref<PopulationController>& herd : Scenes::FindComponents<PopulationController>()) {
    if (!herd->prefab || !herd->prefab->GetComponent<Deer>()) continue;
    herdsNear += std::abs(herd->GetComponent<GAPS>()->GetRegion().center().x - camp) < 40.f ? 1 : 0;
  }
  EXPECT_GE(herdsNear, 2);
  ROAD_ENDS(road);
}

}  // namespace
