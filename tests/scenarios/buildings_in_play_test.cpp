#include <optional>

#include "buildings/castle/banker.h"
#include "buildings/farms/farmland.h"
#include "buildings/ship/boat.h"
#include "buildings/ship/boat_sail_position.h"
#include "buildings/ship/wharf.h"
#include "buildings/ship/wreck_placeholder.h"
#include "citizens/pets/dog.h"
#include "economy/payable_upgrade.h"
#include "enemies/portals/portal.h"
#include "monarch/player.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/droppables/coin.h"
#include "units/wallet/wallet.h"
#include "wildlife/guide/tutorial_manager.h"

namespace {

/// The shore of the wreck, opened to the monarch: the tutorial is done and the portal on that side has fallen.
void OpenTheShore(Scenario& game, const Ref<WreckPlaceholder>& wreck) {
  game.managers()->tutorial->CompleteTutorial();
  for (const Ref<Portal>& portal : Scenes::FindComponents<Portal>())
    if ((portal->x() < game.monarch()->x()) == (wreck->x() < game.monarch()->x()))
      portal->playerBlocker->SetActive(false);
}

/// Builds the wharf on the wreck and its whole boat, and brings the boat to the pier, as the workers would; none when a
/// step fails, which is then noted.
Ref<Boat> BoatAtThePier(Scenario& game) {
  const Ref<WreckPlaceholder> wreck = game.Nearest<WreckPlaceholder>();
  const Ref<BoatSailPosition> dock = game.Nearest<BoatSailPosition>();
  if (!wreck || !dock) return nullptr;
  OpenTheShore(game, wreck);
  game.SetCoins(20);
  const Ref<PayableUpgrade> site = wreck->GetComponent<PayableUpgrade>();
  EXPECT_TRUE(game.PayFor(site)) << "wreck at " << wreck->x() << ", monarch at " << game.monarch()->x() << ", can pay "
                                 << site->CanPay(game.monarch()) << ", locked "
                                 << static_cast<int>(site->IsLocked(game.monarch())) << ", selected "
                                 << (game.monarch()->selectedPayable == site);
  game.Run(0.5f);
  const Ref<Wharf> wharf = game.Nearest<Wharf>(wreck->x());
  EXPECT_TRUE(wharf) << "the wreck has become the wharf";
  if (!wharf) return nullptr;
  game.Show("wharf");

  // Every plank built in, as the workers would.
  wharf->CatchupBoat(0, 0);
  EXPECT_FALSE(wharf->boatLaunched());
  game.SetCoins(20);
  EXPECT_TRUE(game.PayFor(wharf)) << "one more payment";
  game.Run(0.5f);
  const Ref<Boat> boat = game.Nearest<Boat>(wharf->x());
  EXPECT_TRUE(boat) << "launches the boat";
  if (!boat) return nullptr;
  EXPECT_EQ(boat->state, Boat::State::Pushing);

  // Pushed the whole way by the workers that this island does not have yet.
  boat->setX(dock->x());
  EXPECT_TRUE(game.RunUntil([&] { return dock->boat() == boat; }, 2.f)) << "it waits at the pier";
  EXPECT_EQ(boat->state, Boat::State::WaitingForPlayer);
  return boat;
}

/// The boat at the pier, and by the quay a dog that a coin has freed.
struct DogByTheBoat {
  Ref<Boat> boat;
  Ref<BoatSailPosition> dock;
  Ref<Dog> dog;

  /// The monarch pays the boat to sail, which calls the dog aboard.
  [[nodiscard]] bool Sail(Scenario& game) const {
    game.SetCoins(20);
    return game.PayFor(dock);
  }
};

/// None when a step fails, which is then noted.
std::optional<DogByTheBoat> FreeADogByTheBoat(Scenario& game) {
  const Ref<Boat> boat = BoatAtThePier(game);
  if (!boat) return std::nullopt;
  const Ref<BoatSailPosition> dock = game.Nearest<BoatSailPosition>();
  const float x = dock->x() + 4.f;
  game.Spawn("Prefabs/Characters/DogSpawn", x);
  game.Run(0.5f);
  game.Spawn("Prefabs/Objects/Coin", x)->GetComponent<Coin>()->droppedBy = DropType::Player;
  const bool freed = game.RunUntil([&] { return bool(game.Nearest<Dog>()); }, 5.f);
  EXPECT_TRUE(freed) << "the dog is freed";
  if (!freed) return std::nullopt;
  game.Run(1.f);
  return DogByTheBoat{boat, dock, game.Nearest<Dog>()};
}

TEST(BuildingsInPlay, TheWreckGrowsIntoAWharfWhoseFinishedBoatSailsAwayWhenTheSailPositionIsPaid) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<WreckPlaceholder> wreck = game->Nearest<WreckPlaceholder>();
  const Ref<BoatSailPosition> dock = game->Nearest<BoatSailPosition>();
  ASSERT_TRUE(wreck) << "the island has its wreck";
  ASSERT_TRUE(dock) << "and a place for the boat to wait";
  EXPECT_LT(std::abs(dock->x() - wreck->x()), 12.f) << "on the same shore";
  EXPECT_FALSE(game->Nearest<Wharf>()) << "a new island holds the wreck, not a wharf";

  ASSERT_TRUE(BoatAtThePier(*game));
  game->Show("boat at the pier");
  game->SetCoins(20);
  ASSERT_TRUE(game->PayFor(dock));
  EXPECT_TRUE(game->RunUntil([&] { return game->state() == GameState::SailingAway; }, 30.f))
      << "the island run ends; the game is in " << static_cast<int>(game->state());
  ROAD_ENDS(road);
}

// The monarch's dog mills about the quay once the boat sails, and jumps aboard about eight seconds later.
TEST(BuildingsInPlay, TheDogJumpsAboardAboutEightSecondsAfterTheBoatCallsIt) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const std::optional<DogByTheBoat> quay = FreeADogByTheBoat(*game);
  ASSERT_TRUE(quay);
  const auto& [boat, dock, dog] = *quay;

  ASSERT_TRUE(quay->Sail(*game));
  const float called = Time::time();
  ASSERT_TRUE(game->RunUntil([&] { return dog->state() == Dog::State::JumpOnBoat; }, 1.f)) << "the boat calls it";
  float farthest = dog->x();
  ASSERT_TRUE(game->RunUntil(
      [&] {
        if (dog->parent() == boat->body) return true;
        farthest = std::min(farthest, dog->x());
        if (std::abs(Time::time() - called - 1.5f) < 0.01f) game->Show("dog on the quay");
        return false;
      },
      12.f))
      << "and it jumps aboard";
  EXPECT_NEAR(Time::time() - called, dog->boatJumpDelay, 1.f);
  EXPECT_GE(farthest, dock->x() - 1.f) << "it stays on the land and the pier as the boat casts off";
  game->Run(1.f);
  EXPECT_NEAR(dog->localPosition().x, Boat::DeckLeft.x, 0.05f) << "on the deck";
  ROAD_ENDS(road);
}

// By the time the dog leaps, the boat is out of the camera's reach; one that leaps at once shows where it rides.
TEST(BuildingsInPlay, TheDogRidesOnTheDeck) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const std::optional<DogByTheBoat> quay = FreeADogByTheBoat(*game);
  ASSERT_TRUE(quay);
  const auto& [boat, dock, dog] = *quay;
  dog->boatJumpDelay = 0.f;
  ASSERT_TRUE(quay->Sail(*game));
  ASSERT_TRUE(game->RunUntil([&] { return dog->parent() == boat->body; }, 3.f));
  game->Run(1.f);
  EXPECT_NEAR(dog->localPosition().x, Boat::DeckLeft.x, 0.05f) << "on the deck";
  EXPECT_NEAR(dog->localPosition().y, Boat::DeckLeft.y, 0.05f);
  game->Show("dog aboard");
  ROAD_ENDS(road);
}

TEST(BuildingsInPlay, TheIdleBankerPaysAMonarchWhoStandsByHimAThirdOfHisStashUpToAPurseOfThirty) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  // By the campfire, where he idles.
  const float x = game->managers()->dominion->campfirePosition;
  ASSERT_TRUE(game->RideTo(x));
  const Ref<Banker> banker = game->Spawn("Prefabs/Characters/Banker", x)->GetComponent<Banker>();
  banker->ApplyData(BankerData{30});
  ASSERT_TRUE(game->RunUntil(
      [&] { return game->managers()->director->currentTime() > 7.f && banker->currentState() == Banker::State::Idle; },
      120.f))
      << "he comes out in the morning";
  game->SetCoins(25);
  game->ReleaseKeys();
  // He strolls about the fire; the monarch keeps beside him, standing still.
  const auto held = [&] { return banker->stashedCoins() + banker->GetComponent<Wallet>()->coins(); };
  int before = 0;
  ASSERT_TRUE(game->RunUntil(
      [&] {
        if (std::abs(game->monarch()->x() - banker->x()) > 0.2f) game->Teleport(banker->x());
        before = held();
        return banker->currentState() == Banker::State::Payout;
      },
      30.f))
      << "a monarch who stands by him for a second is paid";
  // What he has picked up on his strolls goes first, then the stash.
  ASSERT_TRUE(game->RunUntil([&] { return banker->currentState() != Banker::State::Payout; }, 5.f));
  EXPECT_EQ(before - held(), 5) << "a third of thirty, held to fill the monarch's purse to thirty";

  const float where = banker->x();
  for (const float x : {where - 3.f, where + 3.f, where}) (void)game->RideTo(x, 10.f);
  EXPECT_GE(game->monarch()->wallet()->coins(), 30) << "and the monarch gathers them, with any others lying there";
  ROAD_ENDS(road);
}

TEST(BuildingsInPlay, TenFarmingActionsDropTheFieldsYieldATenthOfASecondApart) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  const float x = game->monarch()->x() - 3.f;
  const Ref<Farmland> field = game->Spawn("Prefabs/Buildings and Interactive/Farmland", x)->GetComponent<Farmland>();
  ASSERT_GT(field->coinYield, 1);
  const auto dropped = [&] {
    return std::ranges::count_if(Scenes::FindComponents<Coin>(), [&](const Ref<Coin>& coin) {
      return coin->isActiveAndEnabled() && std::abs(coin->x() - x) < 3.f;
    });
  };
  game->Run(0.5f);
  const auto before = dropped();
  for (int action = 0; action < 9; ++action) field->ReceiveFarming();
  game->Run(0.5f);
  EXPECT_EQ(dropped(), before) << "nine are not enough";

  field->ReceiveFarming();
  for (int coin = 1; coin <= field->coinYield; ++coin) {
    EXPECT_EQ(dropped(), before + coin) << "coin " << coin;
    game->Run(0.1f);
  }
  game->Run(0.5f);
  EXPECT_EQ(dropped(), before + field->coinYield);
  ROAD_ENDS(road);
}

}  // namespace
