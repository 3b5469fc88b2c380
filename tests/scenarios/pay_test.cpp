#include <optional>

#include "economy/payable_upgrade.h"
#include "monarch/player.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"
#include "units/droppables/coin.h"
#include "units/wallet/wallet.h"

namespace {

// The monarch at the campfire's pay point with it selected and ten coins in the purse; none when he cannot get there.
Ref<PayableUpgrade> AtTheCampfireWithTenCoins(Scenario& game) {
  const Ref<PayableUpgrade> campfire = game.Nearest<PayableUpgrade>(0.f);
  if (!campfire || !game.RideTo(campfire->PlayerPayPoint()) ||
      !game.RunUntil([&] { return game.monarch()->selectedPayable == campfire; }, 2.f))
    return nullptr;
  game.SetCoins(10);
  return campfire;
}

// Holding the pay key over the campfire hands it a coin every 0.15 s until its price is paid. Let go half way, and
// after half a second the floating coins drop; a tap away from anything to buy drops one coin.
TEST(Paying, HoldingPaysACoinAtATimeLettingGoDropsThemAndATapDropsOne) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<PayableUpgrade> campfire = AtTheCampfireWithTenCoins(*game);
  ASSERT_TRUE(campfire);
  const Ref<Wallet> purse = game->monarch()->GetComponent<Wallet>();

  // Half the price, then let go.
  const int price = campfire->price;
  ASSERT_GE(price, 3);
  game->Hold(KeyCode::S);
  ASSERT_TRUE(game->RunUntil([&] { return purse->coins() == 9; }, 1.f));
  game->Run(0.2f);
  EXPECT_EQ(purse->coins(), 8) << "The next coin follows 0.15 s later";
  game->Hold(KeyCode::S, false);
  game->Run(2.f);
  int lying = 0;
  for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) lying += std::abs(coin->x() - campfire->x()) < 3.f;
  EXPECT_EQ(purse->coins() + lying, 10) << "The coins that floated over the campfire have dropped, to be picked up";
  EXPECT_TRUE(campfire) << "and it is not bought";

  // The whole price.
  ASSERT_TRUE(game->RideTo(campfire->PlayerPayPoint()));
  ASSERT_TRUE(game->RunUntil([&] { return game->monarch()->selectedPayable == campfire; }, 2.f));
  game->SetCoins(10);
  std::vector<float> times;
  float now = 0.f;
  int last = purse->coins();
  game->Hold(KeyCode::S);
  for (; now < 4.f && int(times.size()) < price; now += GameDriver::frameSeconds) {
    game->Frame();
    if (purse->coins() < last) times.push_back(now);
    last = purse->coins();
  }
  ASSERT_EQ(int(times.size()), price);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.15f, 0.02f);
  game->Run(1.f);
  game->Hold(KeyCode::S, false);
  EXPECT_EQ(purse->coins(), 10 - price);
  EXPECT_FALSE(campfire) << "Paid for, the campfire has become the camp";

  // A tap far from anything for sale.
  ASSERT_TRUE(game->RideTo(game->monarch()->x() - 30.f));
  game->Run(0.5f);
  const int before = purse->coins();
  game->monarch()->coinDroppingEnabled = true;  // which the guide forbids until it has shown the way
  game->Tap(KeyCode::S);
  game->Run(0.3f);
  EXPECT_EQ(purse->coins(), before - 1) << "A tap drops one coin";
  ROAD_ENDS(road);
}

// The pay key pressed as the menu closes, before play has taken the keys back, still pays while it is held.
TEST(Paying, TheKeyPressedAsTheMenuClosesStillPays) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<PayableUpgrade> campfire = AtTheCampfireWithTenCoins(*game);
  ASSERT_TRUE(campfire);
  const Ref<Wallet> purse = game->monarch()->GetComponent<Wallet>();

  game->Tap(KeyCode::Tab);
  ASSERT_TRUE(game->RunUntil([] { return Menu::IsMenuShown(); }, 1.f));
  game->Run(0.5f);
  game->Tap(KeyCode::Escape);
  game->Run(0.1f);
  game->Hold(KeyCode::S);
  EXPECT_TRUE(game->RunUntil([&] { return purse->coins() < 10; }, 1.5f)) << "Held since 0.1 s after the menu closed";
  game->Hold(KeyCode::S, false);
  ROAD_ENDS(road);
}

}  // namespace
