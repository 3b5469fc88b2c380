/*
 * Takes one scythe shop through a running game: queued, placed, paid for once, sunk when its wall
 * falls, queued again and rebuilt. The steps build on each other, since the single scythe bought
 * early is what the later queue entry and the second shop are checked against.
 */
#include <optional>

#include "buildings/construction/workable_building.h"
#include "common/scene/managers.h"
#include "economy/shops/payable_shop.h"
#include "economy/shops/shop_planner.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/damageable.h"
#include "wildlife/guide/tutorial_manager.h"

namespace {

// A scythe shop needs wooden walls about it. When its wall falls it sinks into the ground for a second, and once a
// wall stands again the planner builds it anew with the scythes it had.
TEST(ShopsInPlay, AShopLeftBehindWallsBelowItsAgeSinksInASecondAndComesBackWithItsStock) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  ASSERT_TRUE(game->LightTheCamp());
  game->managers()->tutorial->CompleteTutorial();  // so that every shop may be paid
  Dominion& realm = *game->managers()->dominion;
  ShopPlanner& planner = *game->managers()->shopPlanner;
  const float campfire = realm.CampfireWorldPosition();
  // Asks the planner afresh on each call, so it moves on from the first shop to the rebuilt one,
  // and gives null while none is placed.
  const auto shop = [&]() -> Ref<PayableShop> {
    const Ref<SceneObject> placed = planner.GetPlacedShop(ShopType::Scythe);
    return placed ? placed->GetComponent<PayableShop>() : nullptr;
  };
  WorkableBuilding::AllAutoBuild = true;

  Ref<SceneObject> wall = game->Spawn("Prefabs/Buildings and Interactive/Wall1", campfire - 16.f);
  game->Run(2.f);
  // With the wall 16 to the left, the point 9 to the left lies behind it and the point 9 to the
  // right does not.
  ASSERT_EQ(realm.GetTechAgeForPosition(campfire - 9.f), TechnologyAge::Wood);
  ASSERT_EQ(realm.GetTechAgeForPosition(campfire + 9.f), TechnologyAge::None);
  planner.QueueNewShopForPlacement(ShopType::Scythe);
  ASSERT_TRUE(game->RunUntil([&] { return shop() && shop()->CanPay(game->monarch()); }, 30.f));
  game->SetCoins(10);
  EXPECT_LT(shop()->x(), campfire) << "the planner stands it inside the wall";
  ASSERT_TRUE(game->PayFor(shop()));
  ASSERT_EQ(shop()->GetItemCount(), 1);
  // Held apart from the lookup, to watch this very shop until it is gone.
  const Ref<PayableShop> first = shop();
  const float standsAt = first->y();
  game->Show("shops-scythe-inside-the-wall");

  const Ref<Damageable> health = wall->GetComponent<Damageable>();
  health->ReceiveDamage(health->hitPoints(), nullptr, DamageSource::Troll);
  // The null test comes first, as a shop already gone has no height to read.
  ASSERT_TRUE(game->RunUntil([&] { return !first || first->y() < standsAt; }, 20.f)) << "the shop sinks";
  ASSERT_TRUE(first) << "over a while";
  EXPECT_NE(realm.GetTechAgeForPosition(first->x()), TechnologyAge::Wood);
  game->Run(0.5f);
  game->Show("shops-scythe-sinking");
  EXPECT_TRUE(first) << "still going down after half a second";
  // Counts the half second just run; the 3 s cap ends the loop if the shop stays, and the check
  // below then fails.
  float sunkFor = 0.5f;
  for (; first && sunkFor < 3.f; sunkFor += GameDriver::frameSeconds) game->Frame();
  EXPECT_NEAR(sunkFor, 1.f, 0.1f) << "gone after a second";
  ASSERT_EQ(planner.queuedShopPlacements().size(), 1u);
  EXPECT_EQ(planner.queuedShopPlacements()[0].shopType, ShopType::Scythe);
  EXPECT_EQ(planner.queuedShopPlacements()[0].numItems, 1);

  wall = game->Spawn("Prefabs/Buildings and Interactive/Wall1", campfire - 16.f);
  // Nothing is paid this time, so the count of 1 has to come from the stock that was kept.
  ASSERT_TRUE(game->RunUntil([&] { return shop() && shop()->GetItemCount() == 1; }, 60.f))
      << "it comes back inside the new wall with its scythe";
  EXPECT_LT(std::abs(shop()->x() - campfire), 16.f);
  game->Show("shops-scythe-back");
  WorkableBuilding::AllAutoBuild = false;
  ROAD_ENDS(road);
}

}  // namespace
