#include <optional>

#include "economy/payable.h"
#include "economy/payable_upgrade.h"
#include "monarch/player.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "support/testing.h"
#include "units/wallet/coin_bag.h"
#include "units/wallet/wallet.h"

/// A payable whose price rises by one with each payment.
class RisingPayable : public Payable {
 public:
  void Pay() override { ++payments; }
  int payments = 0;
};

REFLECT(RisingPayable, Payable) {}

namespace {

Ref<CoinBag> BagOf(Ref<Player> monarch) {
  for (const Ref<CoinBag>& bag : Scenes::FindComponents<CoinBag>()) {
    if (bag->player == monarch) return bag;
  }
  return nullptr;
}

// A tap at the campfire drops a coin and keeps the campfire his to pay; once it is destroyed, his purse closes.
TEST(PayHolding, ATapKeepsThePayableHeldAndOneThatIsDestroyedClosesThePurse) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Player> monarch = game->monarch();
  const Ref<PayableUpgrade> campfire = game->Nearest<PayableUpgrade>(0.f);
  ASSERT_TRUE(campfire);
  ASSERT_TRUE(game->RideTo(campfire->PlayerPayPoint()));
  ASSERT_TRUE(game->RunUntil([&] { return monarch->selectedPayable == campfire; }, 2.f));
  game->SetCoins(5);
  monarch->coinDroppingEnabled = true;

  game->Tap(KeyCode::S);
  game->Run(0.5f);
  EXPECT_EQ(monarch->wallet()->coins(), 4) << "a tap drops one coin";
  EXPECT_EQ(campfire->interactingPlayer(), monarch) << "and the campfire is still his to pay";

  const Ref<CoinBag> bag = BagOf(monarch);
  ASSERT_TRUE(bag);
  bag->StartShow();
  game->Run(1.f);
  ASSERT_NE(bag->fadeState(), CoinBag::FadeState::Hidden);
  monarch->wallet()->canGrabCoins = false;  // a coin taken up would close the purse after it
  Destroy(campfire->object());
  EXPECT_TRUE(game->RunUntil([&] { return bag->fadeState() == CoinBag::FadeState::Hidden; }, 5.f))
      << "the purse stays open for a payable that is gone";
  ROAD_ENDS(road);
}

// The monarch who paid stays at the payable, and sees the slots of its new price.
TEST(PayHolding, APriceRiseShowsTheNewSlotsToTheMonarchWhoStays) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  ASSERT_TRUE(game->LightTheCamp());  // and so opens the walls around the camp
  const Ref<Player> monarch = game->monarch();
  const float x = game->OpenGround(monarch->x() + 8.f, 1);
  const Ref<SceneObject> object = Spawn("components: {RisingPayable: {price: 2, priceIncrease: 1}}");
  object->setPosition({x, monarch->y(), 0.f});
  const Ref<RisingPayable> payable = object->GetComponent<RisingPayable>();
  game->Teleport(x);
  ASSERT_TRUE(game->RunUntil([&] { return monarch->selectedPayable == payable; }, 2.f));
  game->SetCoins(5);
  game->Hold(KeyCode::S);
  ASSERT_TRUE(game->RunUntil([&] { return payable->payments == 1; }, 5.f));
  game->Hold(KeyCode::S, false);
  game->Run(0.5f);
  int shown = 0;
  for (const Ref<SceneObject>& child : object->children()) {
    shown += child->CompareTag("PayableHighlight") && child->activeSelf();
  }
  EXPECT_EQ(shown, 3) << "the slots of the price of 3";
  ROAD_ENDS(road);
}

}  // namespace
