#include <optional>

#include "economy/hermits/cabin.h"
#include "economy/hermits/hermit.h"
#include "economy/merchant/merchant.h"
#include "economy/merchant/merchant_spawner.h"
#include "economy/payable.h"
#include "economy/payable_manager.h"
#include "economy/payable_upgrade.h"
#include "economy/statues/time_statue.h"
#include "economy/teleporters/payable_teleporter.h"
#include "economy/teleporters/teleporter_exit.h"
#include "economy/teleporters/teleporter_rift.h"
#include "enemies/waves/enemy_manager.h"
#include "engine/render/sprite_renderer.h"
#include "flow/game.h"
#include "monarch/player.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "services/audio/audio_manager.h"
#include "support/scenario.h"
#include "units/damageable.h"
#include "units/droppables/coin.h"
#include "units/projectiles/falling_volcano_rock.h"
#include "units/wallet/wallet.h"
#include "world/level/level_config.h"
#include "world/world.h"

namespace {

/// The first place from `x` on, in steps of `step`, with no payable that the monarch could select within two units of
/// it: by the landing stand the camp's sites, and a selection stays with the one the monarch stands by.
float ClearOfPayables(const Scenario& game, float x, float step) {
  const auto near = [&](const Ref<Payable>& payable) {
    return payable && payable->CanSelect(game.monarch()) && std::abs(payable->PlayerPayPoint() - x) < 2.f;
  };
  for (int tries = 0; tries < 80 && std::ranges::any_of(game.managers()->payables->AllPayables(), near); ++tries)
    x += step;
  return x;
}

TEST(EconomyVisits, APaidCabinFreesItsHermitWhoRidesAlongAndBuildsWhatOnlyHeCan) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  const float x = ClearOfPayables(*game, game->monarch()->x() + 6.f, 0.5f);
  const Ref<Cabin> cabin = game->Spawn("Prefabs/Buildings and Interactive/CabinBaker", x)->GetComponent<Cabin>();
  cabin->SetCostToPostLoss();
  game->SetCoins(8);
  ASSERT_TRUE(game->PayFor(cabin));
  const Ref<Hermit> hermit = game->Nearest<Hermit>(x);
  ASSERT_TRUE(hermit) << "he has come out";
  EXPECT_FALSE(cabin->CanPay(nullptr)) << "and the cabin is empty";

  game->Run(2.f);
  ASSERT_TRUE(game->PayFor(hermit));
  EXPECT_EQ(game->monarch()->passenger, hermit);
  EXPECT_EQ(hermit->currentState(), Hermit::State::Riding);

  // A site that only his craft unlocks: without him it would wait for stone. It stands back from the unlit camp, whose
  // fire is the only thing to pay for once the monarch comes up to it.
  const Ref<SceneObject> site = Spawn(R"({components: {PayableUpgrade: {
      price: 2, requiresStoneTech: true, onlyInBuildableRegion: false, playerPayDistance: 1,
      nextPrefab: {components: {SpriteRenderer: {}}},
      passengerUpgrades: [{tag: HermitBaker, prefab: {components: {SpriteRenderer: {}}}}]}}})");
  site->SetParent(game->managers()->world->gameLayer);
  site->setPosition({ClearOfPayables(*game, game->monarch()->x() - 3.f, -0.5f), 0.875f, 0.f});
  ASSERT_TRUE(game->PayFor(site->GetComponent<PayableUpgrade>()));
  EXPECT_FALSE(game->monarch()->passenger) << "he got off to build it";
  EXPECT_EQ(hermit->currentState(), Hermit::State::Building);
  game->Run(6.5f);
  EXPECT_EQ(hermit->currentState(), Hermit::State::IdlingInArea) << "twelve hops later he idles";
  ROAD_ENDS(road);
}

TEST(EconomyVisits, TheMerchantPaysHisLoadOutToAMonarchWhoStandsBy) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  game->SetCoins(0);
  game->Run(1.f);
  const float x = game->monarch()->x();
  // This one comes from no house, and the island's own house is gone.
  for (const Ref<MerchantSpawner>& house : Scenes::FindComponents<MerchantSpawner>()) Destroy(house->object());
  const Ref<Merchant> merchant = game->Spawn("Prefabs/Characters/Merchant", x)->GetComponent<Merchant>();
  merchant->ApplyData(MerchantData{static_cast<int>(Merchant::State::ReadyToDrop), 15, Side::Right});
  game->Run(0.5f);
  EXPECT_EQ(merchant->currentState(), Merchant::State::ReadyToDrop);
  game->Run(8.f);
  EXPECT_EQ(merchant->RetrieveData().As<MerchantData>().cargo, -1) << "the load is out";
  EXPECT_EQ(merchant->currentState(), Merchant::State::Leave) << "this island has no house for him";
  EXPECT_GT(game->monarch()->wallet()->coins(), 0) << "and the monarch has taken some of it";

  // At the forest's edge he fades away, and is gone a little after.
  const Dominion& realm = *game->managers()->dominion;
  ASSERT_TRUE(game->RunUntil([&] { return realm.merchantSpawnState == MerchantSpawnState::Despawned; }, 120.f));
  game->Run(0.9f);
  ASSERT_TRUE(merchant) << "he vanished at once";
  EXPECT_LT(merchant->GetComponent<SpriteRenderer>()->alpha(), 0.3f);
  game->Run(0.3f);
  EXPECT_FALSE(merchant);
  ROAD_ENDS(road);
}

// Back at his house he restocks for three game hours, and brings his load times the island's multiplier to the camp,
// where he pays it out a coin a tenth of a second once he has paused for the monarch.
TEST(EconomyVisits, TheMerchantRestsThreeHoursAtHomeAndPaysOutHisLoadTimesTheMultiplier) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  // The first island has no house of his; this one stands out of the camp.
  const Ref<MerchantSpawner> house = game->Spawn("Prefabs/Buildings and Interactive/MerchantHouse",
                                                 game->managers()->dominion->campfirePosition - 18.f)
                                         ->GetComponent<MerchantSpawner>();
  game->managers()->game->currentLevelConfig->incomeMultiplier = 1.5f;
  const Ref<Merchant> merchant = game->Spawn("Prefabs/Characters/Merchant", house->x())->GetComponent<Merchant>();
  ASSERT_EQ(merchant->numCoins, 10);
  merchant->ApplyData(MerchantData{static_cast<int>(Merchant::State::GoToSpawner), -1, Side::Right});
  game->Frame();
  ASSERT_EQ(merchant->currentState(), Merchant::State::GoToSpawner);
  const float restFrom = Time::time();
  ASSERT_TRUE(game->RunUntil([&] { return merchant->currentState() == Merchant::State::GoToCastle; }, 60.f));
  const float rest = Time::time() - restFrom;
  const float hours = 3.f * game->managers()->director->secondsPerInGameHour;
  EXPECT_GE(rest, hours);
  EXPECT_LE(rest, hours + 5.5f) << "and at most one more wait for his mule";

  // The monarch waits by the camp, where he is going.
  game->Teleport(game->managers()->dominion->campfirePosition + 1.f);
  game->SetCoins(0);
  ASSERT_TRUE(game->RunUntil([&] { return merchant->currentState() == Merchant::State::ReadyToDrop; }, 240.f));
  const float arrived = Time::time();
  std::vector<float> drops;
  std::vector<Ref<Coin>> lying = Scenes::FindComponents<Coin>();
  while (merchant->currentState() == Merchant::State::ReadyToDrop && Time::time() < arrived + 10.f) {
    game->Frame();
    std::vector<Ref<Coin>> now = Scenes::FindComponents<Coin>();
    for (const Ref<Coin>& coin : now)
      if (std::ranges::find(lying, coin) == lying.end()) drops.push_back(Time::time() - arrived);
    lying = std::move(now);
  }
  ASSERT_EQ(drops.size(), 15u) << "ten coins times one and a half";
  EXPECT_NEAR(drops.front(), 0.7f, 0.05f) << "after his pause";
  for (size_t i = 1; i < drops.size(); ++i) EXPECT_NEAR(drops[i] - drops[i - 1], 0.1f, 0.02f) << i;
  game->Run(5.f);
  EXPECT_GT(game->monarch()->wallet()->coins(), 0) << "the monarch collects them";
  ROAD_ENDS(road);
}

TEST(EconomyVisits, AnUnlinkedTeleporterSendsOutAnExitThatLandsTheMonarchAndLeavesARift) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  // Away from the camp, whose walls would leave no room for a rift.
  const float x = game->monarch()->x() - 4.f;
  const Ref<PayableTeleporter> teleporter =
      game->Spawn("Prefabs/Buildings and Interactive/Teleporter", x)->GetComponent<PayableTeleporter>();
  game->Run(0.5f);
  game->SetCoins(8);
  ASSERT_TRUE(game->PayFor(teleporter));
  const Ref<TeleporterExit> exit = game->Nearest<TeleporterExit>(x);
  ASSERT_TRUE(exit) << "the exit opens";
  const float depth = game->monarch()->z();
  EXPECT_EQ(game->managers()->dominion->teleExitP1, exit);

  // Whatever the island has scattered where it will land, such as the sites of walls and towers, is cleared away:
  // a rift may not overlap a payable.
  for (const Ref<Payable>& payable : Scenes::FindComponents<Payable>())
    if (payable->x() < x - 1.f && payable->x() > x - 20.f) payable->object()->SetActive(false);
  game->Steer(-1);
  game->Run(1.5f);
  game->Steer(0);
  game->Run(0.3f);
  const float landing = exit->x();
  EXPECT_LT(landing, x - 2.f) << "it has been steered";
  game->Tap(KeyCode::S);
  game->Run(0.5f);
  EXPECT_NEAR(game->monarch()->x(), landing, 0.5f);
  EXPECT_FLOAT_EQ(game->monarch()->z(), depth) << "he keeps his depth";
  const Ref<TeleporterRift> rift = game->Nearest<TeleporterRift>(landing);
  ASSERT_TRUE(rift) << "the place was clear";
  EXPECT_EQ(rift->entrance, teleporter);
  EXPECT_TRUE(teleporter->gotRift);
  game->Run(2.f);
  EXPECT_FALSE(exit) << "the exit has faded";
  EXPECT_FALSE(game->managers()->dominion->teleExitP1);
  ROAD_ENDS(road);
}

TEST(EconomyVisits, ALinkedTeleporterSendsTheMonarchToItsPartnerAndBothEndsRest) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);

  const float x = game->monarch()->x() - 4.f;
  const Ref<PayableTeleporter> near =
      game->Spawn("Prefabs/Buildings and Interactive/Teleporter", x)->GetComponent<PayableTeleporter>();
  const Ref<PayableTeleporter> far =
      game->Spawn("Prefabs/Buildings and Interactive/Teleporter", x - 20.f)->GetComponent<PayableTeleporter>();
  far->Link(near);
  game->Run(near->cooldown + 0.5f);
  game->SetCoins(8);
  ASSERT_TRUE(game->PayFor(near));
  game->Run(0.2f);
  EXPECT_NEAR(game->monarch()->x(), far->x(), 0.3f);
  EXPECT_FALSE(near->CanPay(nullptr));
  EXPECT_FALSE(far->CanPay(nullptr));
  game->Run(near->cooldown + 0.5f);
  EXPECT_TRUE(far->CanPay(nullptr));
  ROAD_ENDS(road);
}

Ref<TimeStatue> PlaceHourglass(Scenario& game) {
  return game.Spawn("Prefabs/Buildings and Interactive/TimeStatue", game.monarch()->x() + 3.f)
      ->GetComponent<TimeStatue>();
}

TEST(EconomyVisits, WhenTheHourglassRunsOutTheStatueCracksAndTheNightNeverEnds) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<TimeStatue> hourglass = PlaceHourglass(*game);
  Dominion& realm = *game->managers()->dominion;
  realm.OnCastleBuilt();
  hourglass->daysRemaining = 1;
  realm.OnDayEnd();
  EXPECT_EQ(hourglass->RetrieveData().As<TimeStatueData>().daysRemaining, 0) << "a save now restores the end directly";
  EXPECT_TRUE(game->RunUntil([] { return bool(Scenes::FindComponent<FallingVolcanoRock>()); }, 40.f))
      << "rocks rain on the island";
  game->Run(40.f);
  EXPECT_EQ(hourglass->status, TimeStatue::Status::Destroyed);
  EXPECT_EQ(hourglass->daysRemaining, 0);
  EXPECT_TRUE(game->managers()->enemies->isEndlessNight);
  EXPECT_FALSE(hourglass->CanPay(nullptr));
  ROAD_ENDS(road);
}

// An island saved after the hourglass ran out goes on as it was: endless night, and rocks that come ever faster.
TEST(EconomyVisits, LoadedAfterTheHourglassRanOutRocksFallEveryTwoSecondsQuickeningToHalfASecond) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  const Ref<TimeStatue> hourglass = PlaceHourglass(*game);
  // A rock that knocked the crown off would slow the world down, and the rocks with it.
  game->monarch()->damageable->invulnerable = true;
  hourglass->ApplyData(TimeStatueData{TimeStatue::Status::Destroyed, 0});
  EXPECT_TRUE(game->managers()->enemies->isEndlessNight);
  EXPECT_TRUE(game->managers()->audioManager->inCave) << "queued tracks wait behind the night's music";

  // A rock is counted as it comes out of its pool, high above; the pool may hand the same one out again later.
  std::vector<float> falls;
  std::vector<std::pair<Ref<FallingVolcanoRock>, float>> falling;
  for (int frame = 0; frame < 60 * 25; ++frame) {
    game->Frame();
    std::vector<std::pair<Ref<FallingVolcanoRock>, float>> now;
    for (const Ref<FallingVolcanoRock>& rock : Scenes::FindComponents<FallingVolcanoRock>()) {
      const auto before = std::ranges::find(falling, rock, [](const auto& seen) { return seen.first; });
      if (before == falling.end() || rock->y() > before->second + 0.5f)
        falls.push_back(float(frame) * GameDriver::frameSeconds);
      now.emplace_back(rock, rock->y());
    }
    falling = std::move(now);
  }
  ASSERT_GE(falls.size(), 20u);
  // To within the frame on which a wait ends.
  const float frame = GameDriver::frameSeconds + 0.002f;
  EXPECT_NEAR(falls[1] - falls[0], 1.9f, frame) << "the first gap, a tenth short of two seconds";
  EXPECT_NEAR(falls[2] - falls[1], 1.8f, frame);
  for (size_t i = falls.size() - 5; i < falls.size(); ++i)
    EXPECT_NEAR(falls[i] - falls[i - 1], 0.5f, frame) << "and at last every half second";
  EXPECT_EQ(hourglass->RetrieveData().As<TimeStatueData>().daysRemaining, 0);
  ROAD_ENDS(road);
}

}  // namespace
