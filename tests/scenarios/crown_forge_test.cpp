#include <optional>

#include "common/scene/managers.h"
#include "economy/payable_player.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"
#include "units/damageable.h"

namespace {

// In a game for two, a monarch who still wears his crown pays for a new one for the other, who has lost his; he
// cannot pay for his own.
TEST(CrownForge, OneMonarchPaysForTheOthersLostCrown) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  Menu::Inst()->HandleCoopToggle(true);
  game->Run(0.5f);
  const Dominion& realm = *game->managers()->dominion;
  const Ref<Player> one = realm.playerOne;
  const Ref<Player> two = realm.playerTwo;
  ASSERT_TRUE(one && two && two->activeInHierarchy());
  for (const Ref<Player>& monarch : {one, two}) monarch->GetComponent<Damageable>()->invulnerable = true;
  const Ref<PayablePlayer> forOne = one->GetComponent<PayablePlayer>();
  const Ref<PayablePlayer> forTwo = two->GetComponent<PayablePlayer>();
  ASSERT_TRUE(forOne && forTwo);
  EXPECT_FALSE(forTwo->CanPay(one)) << "nothing to pay for while the other wears his crown";

  two->LoseCrown({}, true, false);
  game->Run(0.5f);
  ASSERT_FALSE(two->hasCrown);
  EXPECT_FALSE(forTwo->CanPay(two)) << "nobody pays for his own crown";
  game->SetCoins(10);
  ASSERT_TRUE(game->PayFor(forTwo));
  EXPECT_TRUE(game->RunUntil([&] { return two->hasCrown; }, 5.f)) << "the other wears a new crown";
  EXPECT_TRUE(one->hasCrown);
  game->Show("crown-forged");
  ROAD_ENDS(road);
}

}  // namespace
