#include "buildings/construction/workable_building.h"
#include "common/scene/managers.h"
#include "monarch/player.h"
#include "realm/director.h"
#include "support/scenario.h"
#include "units/damageable.h"

namespace {

// Trolls that come at night to a wall with archers behind it meet arrows before they break through.
TEST(NightBattle, ArchersBehindAWallShootTheTrollsThatComeAtIt) {
  Scenario game;
  // Away from the landing, a wall stands between the monarch and the wild, with the archers on the town's side of it.
  ASSERT_TRUE(game.RideTo(9.f));
  const Ref<Director> director = game.managers()->director;
  director->AdvanceTimeTo(1.f, true);
  game.Run(20.f);  // the sky takes its colours over a while
  ASSERT_TRUE(director->IsNight());

  const float side = game.monarch()->x() < 0.f ? -1.f : 1.f;
  const float wallX = game.monarch()->x() + side * 1.f;
  game.Spawn("Prefabs/Buildings and Interactive/Campfire", wallX - side * 5.f);
  WorkableBuilding::AllAutoBuild = true;
  game.Spawn("Prefabs/Buildings and Interactive/Wall3", wallX);
  game.Run(1.f);
  WorkableBuilding::AllAutoBuild = false;
  for (const float offset : {-0.8f, -1.6f, -2.4f}) game.Spawn("Prefabs/Characters/Archer", wallX + side * offset);
  std::vector<Ref<Damageable>> trolls;
  for (const float offset : {2.f, 2.7f, 3.4f, 4.5f}) {
    trolls.push_back(game.Spawn("Prefabs/Enemies/Troll", wallX + side * offset)->GetComponent<Damageable>());
  }
  const int health = trolls.front()->hitPoints();
  const auto hurt = [&] {
    return std::ranges::any_of(trolls,
                               [&](const Ref<Damageable>& troll) { return !troll || troll->hitPoints() < health; });
  };
  ASSERT_TRUE(game.RunUntil(hurt, 30.f));
  game.SetCoins(6);  // the bag shows what the monarch holds
  game.Run(1.2f);
  game.Show("night-battle");
}

}  // namespace
