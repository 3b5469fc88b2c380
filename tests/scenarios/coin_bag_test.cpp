#include <optional>

#include "common/scene/layers.h"
#include "common/scene/managers.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "scenarios/road.h"
#include "support/relaunch.h"
#include "support/scenario.h"
#include "units/wallet/bag_coin.h"
#include "units/wallet/coin_bag.h"
#include "units/wallet/wallet.h"

namespace {

using FadeState = CoinBag::FadeState;

Ref<CoinBag> BagOf(Ref<Player> monarch) {
  for (const Ref<CoinBag>& bag : Scenes::FindComponents<CoinBag>()) {
    if (bag->player == monarch) return bag;
  }
  return nullptr;
}

/// The monarch on open ground, with nothing to pay at, and his bag hidden with `coins` in the purse.
Ref<CoinBag> StandAlone(Scenario& game, int coins) {
  game.Teleport(game.OpenGround(game.monarch()->x() + 8.f, 1));
  game.Run(0.5f);
  const Ref<CoinBag> bag = BagOf(game.monarch());
  bag->HideImmediate();
  game.SetCoins(coins);
  return bag;
}

float AlphaOf(Ref<BagCoin> coin) { return coin->GetComponent<SpriteRenderer>()->alpha(); }

TEST(CoinBag, ClosesFiveSecondsAfterALossWithNothingToPayAtAndAHideWhileOpeningClosesIt) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<CoinBag> bag = StandAlone(*game, 4);
  ASSERT_FALSE(game->monarch()->selectedPayable);
  game->Run(4.f);  // the coins have dripped in, and the bag has closed after them
  ASSERT_EQ(bag->fadeState(), FadeState::Hidden);

  // A coin lost (stolen, or spent elsewhere) opens the bag, which closes again five seconds on.
  const float lost = Time::time();
  game->SetCoins(3);
  ASSERT_TRUE(game->RunUntil([&] { return bag->fadeState() == FadeState::Open; }, 1.f));
  ASSERT_TRUE(game->RunUntil([&] { return bag->fadeState() == FadeState::Hidden; }, 8.f)) << "it stays open";
  const float closing = CoinBag::CloseTime + 0.2f + CoinBag::FadeOutTime;  // the coins are put away in between
  EXPECT_NEAR(Time::time() - lost, 5.f + closing, 0.1f);

  // A hide that comes while the bag is still opening closes it all the same.
  bag->StartShow();
  ASSERT_TRUE(game->RunUntil([&] { return bag->fadeState() == FadeState::Opening; }, 1.f));
  bag->StartHide();
  EXPECT_TRUE(game->RunUntil([&] { return bag->fadeState() == FadeState::Hidden; }, 2.f)) << "it hangs half open";
  ROAD_ENDS(road);
}

TEST(CoinBag, NewCoinsFadeInLieInTheirLayersAndStayHiddenOncePutAway) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<CoinBag> bag = StandAlone(*game, 0);
  bag->StartShow();
  ASSERT_TRUE(game->RunUntil([&] { return bag->fadeState() == FadeState::Open; }, 2.f));

  // A coin that drips into the open bag fades in over a tenth of a second.
  game->SetCoins(1);
  ASSERT_TRUE(game->RunUntil([&] { return !bag->heap().empty(); }, 1.f));
  const Ref<BagCoin> coin = bag->heap().back();
  game->Frame();
  EXPECT_LT(AlphaOf(coin), 0.5f) << "at once at full alpha";
  game->Run(0.15f);
  EXPECT_FLOAT_EQ(AlphaOf(coin), 1.f);

  // The layers of the heap. A coin keeps the second layer it has, here that of a coin that once fell out of the bag.
  struct Case {
    const char* what;
    bool backLayer;
    bool stack;
    const char* mainLayer;
    const char* secondaryLayer;
    float brightness;
    float depth;
  };
  const Case cases[] = {
      {"back", true, true, Layers::Debris1, Layers::CollideWithGround, 0.9f, 0.01f},
      {"front", false, true, Layers::Debris2, Layers::CollideWithGround, 1.f, 0.f},
      {"overflowing", false, false, Layers::CollideWithGround, Layers::CollideWithGround, 0.8f, 0.04f},
  };
  const std::vector<Ref<Collider>> colliders = coin->GetComponentsInChildren<Collider>();
  ASSERT_EQ(colliders.size(), 2u);
  for (const Case& one : cases) {
    SCOPED_TRACE(one.what);
    colliders[1]->setLayer(LayerMask::NameToLayer(Layers::CollideWithGround));
    const float z = coin->localPosition().z;
    coin->Reset(one.backLayer, 0, one.stack);
    EXPECT_EQ(colliders[0]->layer(), LayerMask::NameToLayer(one.mainLayer));
    EXPECT_EQ(colliders[1]->layer(), LayerMask::NameToLayer(one.secondaryLayer));
    EXPECT_FLOAT_EQ(coin->GetComponent<SpriteRenderer>()->color.r, coin->colors.at(0).r * one.brightness);
    EXPECT_NEAR(coin->localPosition().z - z, one.depth, 1e-5f);
  }

  // A coin that is put away as it drips in stays out of sight.
  game->SetCoins(2);
  ASSERT_TRUE(game->RunUntil([&] { return bag->heap().size() == 2u; }, 1.f));
  bag->HideImmediate();
  game->Run(0.2f);
  EXPECT_EQ(AlphaOf(bag->heap().back()), 0.f) << "it hangs over the hidden bag";
  ROAD_ENDS(road);
}

TEST(CoinBag, KeepsItsHeapWhenSwitchedOffAndOnAndCoinsFallDownInAnUprightTablet) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<CoinBag> bag = StandAlone(*game, 3);
  game->Run(1.f);
  ASSERT_EQ(bag->heap().size(), 3u);

  bag->object()->SetActive(false);
  bag->object()->SetActive(true);
  EXPECT_EQ(bag->heap().size(), 3u) << "the heap emptied while the counts stayed";
  game->SetCoins(2);
  EXPECT_EQ(bag->heap().size(), 2u);

  // Two players over one tablet held upright: no view is upside down, so coins that drip in after the bag has been
  // placed still fall into it.
  Managers::TABLET_COOP_ENABLED = true;
  game->SetCoins(8);
  game->Run(2.f);
  Managers::TABLET_COOP_ENABLED = false;
  ASSERT_EQ(bag->heap().size(), 8u) << "coins rose out of the bag";
  for (const Ref<BagCoin>& coin : bag->heap()) EXPECT_GT(coin->GetComponent<Rigidbody>()->gravityScale, 0.f);
  ROAD_ENDS(road);
}

// A saved purse comes back in the bag: after a save and a new launch, the bag shows the coins the monarch holds, before
// any coin is picked up or spent.
TEST(CoinBag, ShowsTheSavedPurseAfterARelaunch) {
  const std::string saved = InAnotherLaunch([](GameDriver& game) {
    game.SetCoins(5);
    game.Run(1.f);
    return SaveAndWait(game) ? std::to_string(game.monarch()->GetComponent<Wallet>()->coins()) : "";
  });
  ASSERT_EQ(saved, "5");

  Scenario game;
  const Ref<CoinBag> bag = BagOf(game.monarch());
  ASSERT_TRUE(bag);
  ASSERT_EQ(game.monarch()->GetComponent<Wallet>()->coins(), 5);
  EXPECT_TRUE(game.RunUntil([&] { return bag->heap().size() == 5u; }, 4.f))
      << "the bag holds " << bag->heap().size() << " coins for a purse of 5";
}

}  // namespace
