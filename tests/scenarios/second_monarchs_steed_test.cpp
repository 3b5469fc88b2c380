#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "monarch/steeds/steed_spawn.h"
#include "realm/dominion.h"
#include "support/scenario.h"
#include "ui/menu/menu.h"
#include "units/wallet/wallet.h"

// A shrine that holds both forms of a steed frees the first monarch's form and then the second's, and in a game for
// two the second monarch rides off on the form that is theirs.

namespace {

/// The released steed of that type, or none.
Ref<Steed> Released(SteedType type) {
  for (const Ref<Steed>& steed : Scenes::FindComponents<Steed>())
    if (steed->steedType == type && steed->CurrentMode() == SteedMode::Free) return steed;
  return nullptr;
}

TEST(SecondMonarchsSteed, ATwoFormShrineFreesEachMonarchsOwnFormAndTheSecondRidesTheirs) {
  Scenario game;
  ASSERT_TRUE(game.LightTheCamp());
  Menu::Inst()->HandleCoopToggle(true);
  game.Run(0.5f);
  const Ref<Player> second = game.managers()->dominion->playerTwo;
  ASSERT_TRUE(second && Managers::IsP2Active());

  const Ref<SteedSpawn> shrine =
      game.Spawn("Prefabs/Steeds/ShrineGriffin", game.monarch()->x() + 4.f)->GetComponent<SteedSpawn>();
  game.Run(0.5f);
  for (const SteedType form : {SteedType::P1Griffin, SteedType::P2Griffin}) {
    game.SetCoins(shrine->price + 2);
    ASSERT_TRUE(game.PayFor(shrine)) << Format(
        "paid for {0}: can pay {1}, selected {2}, shrine at {3}, monarch at {4}", form, shrine->CanPay(game.monarch()),
        game.monarch()->selectedPayable == shrine, shrine->x(), game.monarch()->x());
    const bool freed = game.RunUntil([&] { return bool(Released(form)); }, 15.f);
    std::string seen;
    for (const Ref<Steed>& steed : Scenes::FindComponents<Steed>())
      seen += Format("{0}/{1} ", steed->steedType, steed->CurrentMode());
    ASSERT_TRUE(freed) << Format("the shrine frees {0}; steeds {1}", form, seen);
  }
  game.Run(6.f);  // a newborn steed stands a while
  EXPECT_FALSE(shrine->CanPay(game.monarch())) << "and is spent";

  // The first monarch takes the first form, and the second monarch, on the second player's keys, pays the coin that
  // their own asks.
  const Ref<Steed> theirs = Released(SteedType::P2Griffin);
  game.SetCoins(5);
  // The two forms may stand side by side: the first monarch comes at their own from the side away from the other, as a
  // player would to have it chosen.
  const Ref<Steed> ours = Released(SteedType::P1Griffin);
  ASSERT_TRUE(game.RideTo(ours->x() + (ours->x() >= theirs->x() ? 1.5f : -1.5f)));
  ASSERT_TRUE(game.PayFor(ours)) << "the first monarch mounts the first form";
  ASSERT_TRUE(game.RunUntil([&] { return game.monarch()->steed()->steedType == SteedType::P1Griffin; }, 5.f));
  second->setX(theirs->PlayerPayPoint());
  second->wallet()->setCoins(5);
  game.ReleaseKeys();
  ASSERT_TRUE(game.RunUntil([&] { return second->selectedPayable == theirs; }, 5.f))
      << "the second monarch stands at it, selecting "
      << (second->selectedPayable ? second->selectedPayable->name() : "nothing");
  game.Hold(KeyCode::K);
  const bool mounted = game.RunUntil([&] { return second->steed()->steedType == SteedType::P2Griffin; }, 15.f);
  game.Hold(KeyCode::K, false);
  EXPECT_TRUE(mounted) << "the second monarch rides the second form";
  game.monarch()->setX(second->x() - 2.f);
  game.Run(1.5f);
  game.Show("second monarch on their own griffin");
}

}  // namespace
