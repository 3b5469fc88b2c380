#include <optional>

#include "buildings/castle/campfire.h"
#include "citizens/character.h"
#include "citizens/pets/dog.h"
#include "citizens/worker.h"
#include "common/scene/pool.h"
#include "common/scene/tags.h"
#include "common/units/util.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "net/network_postbox.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "saves/campaign_save_data.h"
#include "scenarios/island_survey.h"
#include "scenarios/road.h"
#include "support/relaunch.h"
#include "support/scenario.h"
#include "units/droppables/chest.h"
#include "units/droppables/coin.h"
#include "units/droppables/degradable_tool.h"
#include "units/wallet/bag_coin.h"
#include "units/wallet/coin_bag.h"
#include "units/wallet/wallet.h"
#include "wildlife/guide/tutorial_manager.h"
#include "world/level/level_config.h"

namespace {

TEST(UnitsInPlay, ACitizenTouchedByTheMonarchThrowsHimAllButOneCoinATenthOfASecondApart) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  // Coins lying about would go into his purse too.
  for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) Destroy(coin->object());
  game->Run(0.1f);
  const float x = game->monarch()->x();
  const Ref<Wallet> purse = game->Spawn("Prefabs/Characters/Worker", x + 3.f)->GetComponent<Wallet>();
  game->Run(0.5f);
  purse->setCoins(5);
  const int before = game->monarch()->wallet()->coins();
  // The monarch walks up to him.
  std::vector<float> thrown;
  int held = purse->coins();
  std::optional<float> touched;
  (void)game->RunUntil(
      [&] {
        if (!touched && std::abs(game->monarch()->x() - purse->x()) < 0.55f) touched = Time::time();
        if (!touched)
          game->SteerTowards(purse->x());
        else
          game->Steer(0);
        for (; held > purse->coins(); --held) thrown.push_back(Time::time());
        held = purse->coins();
        return thrown.size() >= 4 && Time::time() > thrown.back() + 0.5f;
      },
      10.f);
  ASSERT_TRUE(touched);
  ASSERT_EQ(thrown.size(), 4u) << "he keeps one";
  EXPECT_EQ(purse->coins(), 1);
  EXPECT_GE(thrown[0] - *touched, 0.38f) << "after a pause";
  EXPECT_LE(thrown[0] - *touched, 0.8f);
  for (size_t coin = 1; coin < thrown.size(); ++coin) EXPECT_NEAR(thrown[coin] - thrown[coin - 1], 0.1f, 0.02f);
  game->Show("taxes");
  const float where = purse->x();
  for (const float to : {where - 3.f, where + 3.f, where - 3.f}) (void)game->RideTo(to, 10.f);
  EXPECT_EQ(game->monarch()->wallet()->coins(), before + 4) << "and the monarch gathers them";
  ROAD_ENDS(road);
}

// Standing under something far from the world's middle (a tower, the boat), a citizen still throws his taxes towards
// the monarch who touched him; and one taken out of play in the middle of paying comes back ready to pay again.
TEST(UnitsInPlay, ACitizenThrowsHisTaxesTowardsTheMonarchWhateverCarriesHimAndPaysAgainInHisNextLife) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Player> monarch = game->monarch();
  const Ref<Collider> touch = monarch->GetComponent<Collider>();
  const float x = monarch->x();
  const Ref<SceneObject> far = Spawn("{}");
  far->setPosition({x + 53.f, 0.f, 0.f});
  const Ref<Wallet> purse = game->Spawn("Prefabs/Characters/Worker", x + 3.f)->GetComponent<Wallet>();
  purse->object()->SetParent(far);
  game->Run(0.2f);
  purse->setCoins(3);
  ASSERT_TRUE(purse->TryToPayTaxes(touch));
  std::vector<Ref<Coin>> thrown;
  (void)game->RunUntil(
      [&] {
        for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>())
          if (coin->dropper == purse->object() && std::ranges::find(thrown, coin) == thrown.end())
            thrown.push_back(coin);
        return thrown.size() == 2;
      },
      2.f);
  ASSERT_EQ(thrown.size(), 2u);
  for (const Ref<Coin>& coin : thrown) EXPECT_LT(coin->GetComponent<Rigidbody>()->velocity().x, 0.f) << "to the left";

  purse->object()->SetParent(monarch->parent());
  game->Run(1.f);
  purse->setCoins(5);
  ASSERT_TRUE(purse->TryToPayTaxes(touch));
  game->Run(0.2f);
  Pool::Despawn(purse->object());
  game->Run(0.1f);
  const Ref<Wallet> again = game->Spawn("Prefabs/Characters/Worker", x + 3.f)->GetComponent<Wallet>();
  ASSERT_EQ(again, purse) << "the same worker, out of the pool";
  game->Run(0.1f);
  again->setCoins(5);
  EXPECT_TRUE(again->TryToPayTaxes(touch));
  ROAD_ENDS(road);
}

TEST(UnitsInPlay, AChestSpillsItsCoinsTimesTheIncomeAndIsGoneElevenSecondsAfterTheLast) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) Destroy(coin->object());
  game->managers()->game->currentLevelConfig->incomeMultiplier = 1.5f;

  const float x = game->monarch()->x() + 4.f;
  const Ref<Chest> chest = game->Spawn("Prefabs/Objects/ChestCoins", x)->GetComponent<Chest>();
  ASSERT_EQ(chest->coins, 5);
  game->Run(0.5f);
  const auto spilled = [&] {
    return std::ranges::count_if(Scenes::FindComponents<Coin>(), [&](const Ref<Coin>& coin) {
      return coin->isActiveAndEnabled() && std::abs(coin->x() - x) < 4.f;
    });
  };
  std::optional<float> touched, first, last;
  long count = 0;
  (void)game->RunUntil(
      [&] {
        if (!touched && std::abs(game->monarch()->x() - x) < 0.65f) touched = Time::time();
        if (!touched)
          game->SteerTowards(x);
        else
          game->Steer(0);
        if (spilled() > count) {
          count = spilled();
          if (!first) first = Time::time();
          last = Time::time();
        }
        return last && Time::time() > *last + 1.f;
      },
      15.f);
  ASSERT_TRUE(touched && first);
  EXPECT_EQ(count, 8) << "five and a half again, rounded to even";
  EXPECT_NEAR(*first - *touched, 0.4f, 0.1f) << "a moment after the touch";
  game->Show("chest");
  ASSERT_TRUE(game->RunUntil([&] { return !chest; }, 12.f));
  EXPECT_NEAR(Time::time() - *last, 11.f, 0.2f) << "it lingers and fades";
  ROAD_ENDS(road);
}

TEST(UnitsInPlay, ADogFollowsAMonarchWhoRidesOffAndBarksAtAnEnemyWithinTwenty) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  game->managers()->tutorial->CompleteTutorial();
  const float x = game->monarch()->x();
  const Ref<Dog> dog = game->Spawn("Prefabs/Characters/Dog", x + 1.f)->GetComponent<Dog>();
  game->Run(1.f);
  EXPECT_NE(dog->state(), Dog::State::Follow) << "a monarch close by needs no following";

  bool followed = false;
  (void)game->RunUntil(
      [&] {
        followed = followed || dog->state() == Dog::State::Follow;
        return game->SteerTowards(x + 9.f);
      },
      20.f);
  game->Steer(0);
  EXPECT_TRUE(followed) << "a monarch who rides off is followed";
  EXPECT_TRUE(game->RunUntil([&] { return std::abs(dog->x() - game->monarch()->x()) < 3.f; }, 10.f));

  game->Spawn("Prefabs/Enemies/Troll", dog->x() + 15.f);
  EXPECT_TRUE(game->RunUntil([&] { return dog->state() == Dog::State::Bark; }, 3.f)) << "a troll fifteen away";
  game->Show("dog barks");
  ROAD_ENDS(road);
}

TEST(UnitsInPlay, TheBagOpensInSixTenthsOfASecondItsCoinsDripAFifthOfASecondApartAndAFewGlintEveryTwoSeconds) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  game->SetCoins(0);
  game->Teleport(Scenes::FindComponent<Campfire>()->x() - 3.f);  // by the campfire's price
  game->Run(1.f);
  // The monarch's bag, which stands open by the campfire's price.
  const std::vector<Ref<CoinBag>> bags = Scenes::FindComponents<CoinBag>();
  const auto open = std::ranges::find_if(
      bags, [](const Ref<CoinBag>& one) { return one->fadeState() != CoinBag::FadeState::Hidden; });
  ASSERT_NE(open, bags.end());
  const Ref<CoinBag> bag = *open;
  bag->HideImmediate();
  game->SetCoins(6);
  bag->StartShow();
  const float shown = Time::time();
  std::vector<float> dripped;
  std::optional<float> opened;
  (void)game->RunUntil(
      [&] {
        if (!opened && bag->fadeState() == CoinBag::FadeState::Open) opened = Time::time() - shown;
        while (dripped.size() < bag->heap().size()) dripped.push_back(Time::time());
        return opened && dripped.size() >= 6;
      },
      5.f);
  ASSERT_TRUE(opened);
  EXPECT_NEAR(*opened, 0.6f, 0.05f);
  ASSERT_EQ(dripped.size(), 6u);
  for (size_t coin = 1; coin < dripped.size(); ++coin) EXPECT_NEAR(dripped[coin] - dripped[coin - 1], 0.2f, 0.02f);
  game->Show("coin bag");

  // So few coins glint every 2 s, one after the other from the left. Which coin is leftmost may change as the heap
  // settles, so a round is told by its first glint, whichever coin gives it.
  game->Run(1.f);  // past the glints of their landing
  const auto glinting = [&] {
    return std::ranges::any_of(bag->heap(), [](const Ref<BagCoin>& coin) {
      return coin->GetComponent<SpriteRendererFX>()->overlayAlpha() > 0.f;
    });
  };
  std::vector<float> glints;
  bool was = glinting();
  for (const float start = Time::time(); Time::time() < start + 6.5f; game->Frame()) {
    const bool startsARound = glints.empty() || Time::time() - glints.back() > 1.5f;
    if (glinting() && !was && startsARound) glints.push_back(Time::time());
    was = glinting();
  }
  ASSERT_GE(glints.size(), 3u);
  for (size_t glint = 1; glint < glints.size(); ++glint) EXPECT_NEAR(glints[glint] - glints[glint - 1], 2.f, 0.05f);
  ROAD_ENDS(road);
}

// The bag's shape is the purse's real limit: a full purse heaps its coins over the rim, and each that falls out drops
// at the monarch's feet or, half of the time, sinks into the river under the island.
TEST(UnitsInPlay, ACoinThatSpillsFromTheBagLandsOrHalfOfTheTimeSinks) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) Destroy(coin->object());
  game->Run(0.1f);
  const Ref<Player> monarch = game->monarch();
  const std::vector<Ref<CoinBag>> bags = Scenes::FindComponents<CoinBag>();
  const auto mine = std::ranges::find_if(bags, [&](const Ref<CoinBag>& one) { return one->player == monarch; });
  ASSERT_NE(mine, bags.end());
  const Ref<CoinBag> bag = *mine;
  const int full = monarch->wallet()->maxCoins;
  game->SetCoins(full);
  bag->StartShow();

  // Coins come from a pool, so a drop is a coin of the monarch's that was not out in the frame before. A coin that
  // falls out of the bag is taken from it as soon as it has passed the bag's bottom, not after a fall over the land.
  const float bottom = bag->FindChild("Back")->GetComponent<SpriteRenderer>()->bounds().yMin();
  float lowest = bottom;
  bool pictured = false;
  int landed = 0, sinking = 0;
  std::vector<Ref<Coin>> out;
  (void)game->RunUntil(
      [&] {
        for (const Ref<BagCoin>& coin : bag->GetComponentsInChildren<BagCoin>()) {
          if (coin->GetComponent<CircleCollider>()->enabled()) lowest = std::min(lowest, coin->y());
        }
        if (lowest < bottom - 0.5f && !std::exchange(pictured, true)) game->Show("a coin falling out of the bag");
        std::vector<Ref<Coin>> now = Scenes::FindComponents<Coin>();
        std::erase_if(now, [&](const Ref<Coin>& coin) { return coin->dropper != monarch->object(); });
        for (const Ref<Coin>& coin : now) {
          if (std::ranges::find(out, coin) != out.end()) continue;
          ++(coin->IsFake() && coin->pickUpPolicy() == PickUpPolicy::Blocked ? sinking : landed);
        }
        out = std::move(now);
        return landed + sinking >= 60;
      },
      float(full) * bag->coinSpawnInterval + 20.f);  // they drip in one by one
  game->Show("spilled coins");
  const int spilled = landed + sinking;
  ASSERT_GE(spilled, 60) << "the bag spills";
  EXPECT_GT(lowest, bottom - 0.5f) << "a coin fell out of the bag across the land below it";
  EXPECT_LT(monarch->wallet()->coins(), full);
  EXPECT_NEAR(float(sinking) / float(spilled), 0.5f, 0.15f);
  // A moment later those that sank are gone, and the others lie on the ground.
  monarch->wallet()->canGrabCoins = false;
  bag->HideImmediate();
  game->Run(3.f);
  int lying = 0;
  for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) {
    EXPECT_FALSE(coin->IsFake()) << "it sank out of sight";
    EXPECT_NEAR(coin->y(), Util::GroundY, 0.3f) << "on the ground";
    lying += coin->dropper == monarch->object();
  }
  EXPECT_GT(lying, 0);
  game->Show("spilled coins lying");

  // With room in the purse again, the monarch gathers them up.
  game->SetCoins(0);
  monarch->wallet()->canGrabCoins = true;
  const auto scattered = [&] {
    std::vector<float> xs;
    for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>())
      if (coin->isActiveAndEnabled() && coin->dropper == monarch->object()) xs.push_back(coin->x());
    return xs;
  };
  const std::vector<float> lie = scattered();
  ASSERT_FALSE(lie.empty());
  const auto [west, east] = std::ranges::minmax(lie);
  for (const float to : {west - 1.f, east + 1.f}) (void)game->RideTo(to, 20.f);
  game->Steer(0);
  game->Run(1.f);
  EXPECT_TRUE(scattered().empty()) << "none is left lying";
  EXPECT_GE(monarch->wallet()->coins(), lying) << "every one in the purse";
  game->Show("spilled coins gathered");
  ROAD_ENDS(road);
}

// Coins flung from the monarch's purse at the land's end, out towards the sea, come down where he can ride to them.
TEST(UnitsInPlay, CoinsFlungOutToSeaAtTheLandsEndFallWithinReach) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<Collider> end = RideToTheWesternLandsEnd(*game);
  ASSERT_TRUE(end);
  const Ref<Player> monarch = game->monarch();
  for (const Ref<Coin>& coin : Scenes::FindComponents<Coin>()) Destroy(coin->object());
  game->SetCoins(10);
  monarch->wallet()->canGrabCoins = false;

  // As hard and as far out as a blow scatters them.
  std::vector<Ref<Coin>> flung;
  for (int i = 0; i < 6; ++i)
    flung.push_back(monarch->wallet()->DropCoin(Vector2(-4.f, 5.f), PickUpPolicy::Nobody, false));
  game->Run(0.3f);
  game->Show("coins flung at the land's end");
  game->Run(3.f);
  for (const Ref<Coin>& coin : flung) {
    ASSERT_TRUE(coin && coin->isActiveAndEnabled());
    EXPECT_GT(coin->x(), end->bounds().xMax()) << "it stays on the monarch's side of the wall";
    EXPECT_NEAR(coin->y(), Util::GroundY, 0.3f) << "on the ground";
  }
  monarch->wallet()->canGrabCoins = true;
  (void)game->RideTo(end->bounds().xMin(), 5.f);
  game->Run(1.f);
  EXPECT_EQ(monarch->wallet()->coins(), 10) << "and he gathers every one";
  ROAD_ENDS(road);
}

/// The island's chest of coins, which lies on the later islands; none once it is opened and gone.
Ref<Chest> CoinChest() {
  for (const Ref<Chest>& chest : Scenes::FindComponents<Chest>()) {
    if (!chest->isGems) return chest;
  }
  return nullptr;
}

/// Opens the island's chest of coins, and leaves a pike with five uses left out in the wilds; then saves.
std::string OpenTheChestAndDropAPike(GameDriver& game) {
  game.managers()->tutorial->CompleteTutorial();
  const Ref<Chest> chest = CoinChest();
  EXPECT_TRUE(chest) << "a later island has its chest of coins";
  if (!chest) return "";
  game.Teleport(chest->x() - 2.f);
  const float at = chest->x();
  const bool gone = game.RunUntil([&] { return game.SteerTowards(at + 1.f) && !chest; }, 30.f);
  game.Steer(0);
  EXPECT_TRUE(gone) << "the chest is opened, spills and goes";
  const float wilds = game.managers()->dominion->campfirePosition - 30.f;
  const Ref<DegradableTool> pike = game.Spawn("Prefabs/Objects/ToolPike", wilds)->GetComponent<DegradableTool>();
  pike->Setup(5);
  game.Run(1.f);
  return gone && SaveAndWait(game) ? Format("pike at {0:0.0} with {1} uses", pike->x(), pike->currentUses) : "";
}

// An opened chest is gone for good, and a pike that lies about keeps the uses it has left.
TEST(UnitsInPlay, AnOpenedChestStaysGoneAndADroppedPikeKeepsItsUsesOverAReload) {
  Content::Define("Biomes/Islands/OakAndBirch1", "{extends: Biomes/Islands/OakAndBirch2}");
  const std::string before = InAnotherLaunch(OpenTheChestAndDropAPike);
  ASSERT_THAT(before, testing::HasSubstr("with 5 uses"));

  Scenario game;
  EXPECT_FALSE(CoinChest()) << "the chest stays gone";
  const std::vector<Ref<DegradableTool>> pikes = Scenes::FindComponents<DegradableTool>();
  ASSERT_EQ(pikes.size(), 1u);
  EXPECT_EQ(Format("pike at {0:0.0} with {1} uses", pikes.front()->x(), pikes.front()->currentUses), before);
}

/// Each of the townsfolk of the realm as its name, place and net id, in order of place.
std::string Townsfolk() {
  std::vector<std::pair<float, std::string>> folk;
  for (const Ref<Character>& one : Scenes::FindComponents<Character>()) {
    if (!one->activeInHierarchy()) continue;
    const int id = NetworkPostbox::GetNetID(one->object());
    folk.emplace_back(one->x(), Format("{0} at {1:0.0}: {2}", one->name(), one->x(), id == -1 ? "no id" : "an id"));
  }
  std::ranges::sort(folk);
  std::string lines;
  for (const auto& [x, line] : folk) lines += line + "\n";
  return lines;
}

/// Loses the reign and plays on until the next one has begun, with its island rebuilt from the save.
bool LoseAndBeginTheNextReign(Scenario& game) {
  game.managers()->game->Lose(false);
  if (!game.RunUntil([&] { return game.state() == GameState::Loss; }, 30.f)) return false;
  game.Run(14.f);  // the save, then the notice
  game.Tap(KeyCode::S);
  return game.RunUntil([&] { return game.state() == GameState::Intro || game.state() == GameState::Playing; }, 120.f);
}

// The townsfolk come back from a save under net ids of their own, with nothing to complain of; so they do when the
// reign after that is lost, as the pools hand back the folk they had taken in, still under the ids of the last reign.
TEST(UnitsInPlay, TheTownsfolkKeepTheirNetIdsOverAReloadAndTheLossOfTheNextReign) {
  const std::string before = InAnotherLaunch([](GameDriver& game) {
    const float x = game.managers()->dominion->campfirePosition;
    for (const char* what : {"Peasant", "Worker", "Beggar", "Beggar", "Peasant", "Beggar"})
      game.Spawn(Format("Prefabs/Characters/{0}", what), x + 3.f);
    game.Run(1.f);
    // A trade changes the object, and a fall lets it go back to its pool.
    game.Spawn("Prefabs/Characters/Peasant", x - 3.f)->GetComponent<Character>()->Promote(Tags::Archer);
    game.Spawn("Prefabs/Characters/Worker", x - 5.f)->GetComponent<Character>()->Demote();
    game.Run(1.f);
    return SaveAndWait(game) ? Townsfolk() : "";
  });
  ASSERT_THAT(before, testing::HasSubstr("Worker"));
  ASSERT_THAT(before, testing::Not(testing::HasSubstr("no id")));

  LogCapture log;
  Scenario game;
  EXPECT_FALSE(log.Contains("Invalid NetID")) << log.Count("Invalid NetID") << " without an id";
  EXPECT_FALSE(log.Contains("IDs do not match")) << "under another id than their own";
  EXPECT_THAT(Townsfolk(), testing::Not(testing::HasSubstr("no id")));

  // A beggar that has changed its place among the layer's objects goes back to its pool out of turn as the level is
  // cleared, and the pool hands it back to another beggar's record.
  const Ref<SceneObject> first = Scenes::FindObject("Beggar P1 [0]", true);
  ASSERT_TRUE(first);
  first->SetSiblingIndex(static_cast<int>(first->parent()->children().size()) - 1);
  ASSERT_TRUE(LoseAndBeginTheNextReign(game));
  EXPECT_FALSE(log.Contains("Invalid NetID")) << log.Count("Invalid NetID") << " without an id after the loss";
  EXPECT_FALSE(log.Contains("IDs do not match")) << log.Count("IDs do not match") << " under another id after the loss";
  EXPECT_THAT(Townsfolk(), testing::Not(testing::HasSubstr("no id")));
}

}  // namespace
