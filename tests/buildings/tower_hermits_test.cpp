/*
 * Checks what a paid first tower turns into, depending on the hermit its monarch carries, and how
 * a knight's tower finds its shield stand after a load. PaidTowerWith plays one whole purchase: it
 * finishes a tower, brings a monarch with or without a passenger, completes the payment and
 * returns the building that the upgrade reports. The load test skips the purchase and places tower
 * and stand directly.
 */
#include "buildings/construction/workable_building.h"
#include "buildings/siege/ballista.h"
#include "buildings/walls/tower.h"
#include "citizens/baker.h"
#include "economy/hermits/hermit.h"
#include "economy/payable_upgrade.h"
#include "economy/shops/payable_shield.h"
#include "soldiers/tower_knight.h"
#include "units/little_world.h"

namespace {

// What a finished first tower becomes when it is paid by a monarch who brings that hermit, or none.
Ref<SceneObject> PaidTowerWith(LittleWorld& world, std::optional<HermitType> hermit) {
  const Ref<SceneObject> tower = world.Spawn("Prefabs/Buildings and Interactive/Tower1", 4.f);
  RunFrames(2);
  tower->GetComponentInChildren<WorkableBuilding>(true)->CompleteConstruction();
  const Ref<PayableUpgrade> upgrade = tower->GetComponent<PayableUpgrade>();
  // Stays null if the upgrade reports nothing, so callers assert on the result before they use it.
  Ref<SceneObject> successor;
  upgrade->OnPayableUpgraded.Subscribe(world.managers, [&](Ref<SceneObject> made) { successor = made; });
  const Ref<Player> monarch = world.SpawnMonarch(4.f);
  if (hermit) {
    // The name completes the prefab path, as in "HermitBaker". A type other than Ballista or Baker
    // brings the knight.
    const std::string type = hermit == HermitType::Ballista ? "Ballista"
                             : hermit == HermitType::Baker  ? "Baker"
                                                            : "Knight";
    monarch->passenger = world.Spawn<Hermit>("Prefabs/Characters/Hermit" + type, 4.f);
  }
  // The monarch is set before the transaction completes, because the passenger is found through
  // the paying player. No coins change hands here.
  upgrade->setInteractingPlayer(monarch);
  upgrade->TransactionComplete();
  // The hermit is let go before his monarch is destroyed.
  monarch->passenger = nullptr;
  Destroy(monarch->object());
  RunFrames(2);
  return successor;
}

TEST(TowerHermits, EachHermitMakesATowerIntoHisOwnBuilding) {
  LittleWorld world;
  const Ref<SceneObject> plain = PaidTowerWith(world, std::nullopt);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->GetComponent<Tower>()->level, 2) << "without one the chain goes on";
  // Each result is removed before the next purchase, since PaidTowerWith builds at x 4 each time.
  Destroy(plain);

  const Ref<SceneObject> ballista = PaidTowerWith(world, HermitType::Ballista);
  ASSERT_TRUE(ballista);
  EXPECT_TRUE(ballista->GetComponentInChildren<Ballista>()) << "the ballista keeper sets a bolt thrower on it";
  Destroy(ballista);

  const Ref<SceneObject> bakery = PaidTowerWith(world, HermitType::Baker);
  ASSERT_TRUE(bakery);
  EXPECT_TRUE(bakery->GetComponent<Baker>()) << "the baker makes it a bakery";
  EXPECT_TRUE(bakery->CompareTag("Baker"));
  Destroy(bakery);

  const Ref<SceneObject> knights = PaidTowerWith(world, HermitType::Knight);
  ASSERT_TRUE(knights);
  const Ref<TowerKnight> post = knights->GetComponentInChildren<TowerKnight>();
  ASSERT_TRUE(post) << "the knight keeps a post";
  ASSERT_TRUE(post->shieldShopInst) << "with a shield stand at its foot";
  EXPECT_NEAR(post->shieldShopInst->x(), knights->x(), 0.01f);
  EXPECT_FALSE(post->shieldShopInst->syncSelf) << "whose calls travel on the tower's";
}

// A loaded tower takes back the stand of its save, one that lies within a unit of it; any further off is not its own.
TEST(TowerHermits, ALoadedKnightsTowerTakesBackTheStandAtItsFoot) {
  // A gap of 1 lies on the limit and still counts; 1.5 lies beyond it.
  for (const float gap : {1.f, 1.5f}) {
    LittleWorld world;
    const Ref<TowerKnight> post = world.Spawn<TowerKnight>("Prefabs/Buildings and Interactive/TowerKnight", 4.f);
    const Ref<PayableShield> saved =
        world.Spawn<PayableShield>("Prefabs/Buildings and Interactive/ShieldStand", 4.f + gap);
    // The stand and the post must share a parent, or the test would say nothing about distance.
    ASSERT_EQ(saved->parent(), post->parent());
    // Applying a record, even one with default values, is what makes the tower look for a saved
    // stand.
    post->ApplyData(TowerKnightData{});
    RunFrames(2);
    EXPECT_EQ(post->shieldShopInst == saved, gap <= 1.f) << gap;
    // At 1.5 the saved stand stays where it is and the tower gets one of its own, which makes two.
    EXPECT_EQ(LittleWorld::Count<PayableShield>(), gap <= 1.f ? 1 : 2) << gap;
  }
}

}  // namespace
