#include "buildings/construction/workable_building.h"
#include "buildings/siege/oil_fire_archer_tower.h"
#include "buildings/siege/spilled_oil_pool.h"
#include "economy/payable_upgrade.h"
#include "monarch/player.h"
#include "monarch/steeds/steed.h"
#include "realm/director.h"
#include "realm/dominion.h"
#include "support/relaunch.h"
#include "support/scenario.h"

// An oil-fire tower is raised on its mound by the realm's builders, manned by a worker and an archer, throws oil and
// fire arrows at the greed at night, and stands manned again after a reload.

namespace {

Ref<OilFireArcherTower> TheTower() { return Scenes::FindComponent<OilFireArcherTower>(); }

/// Ground east of the camp for the mound, with nothing else to pay for so near it that the monarch would choose that
/// one there (the island's own tower sites, shops and trees); NaN when there is none.
float MoundSite(float centre) {
  for (float offset = 12.f; offset >= 6.f; offset -= 0.5f) {
    const float at = centre + offset;
    const bool isClear = std::ranges::none_of(Scenes::FindComponents<Payable>(), [at](const Ref<Payable>& other) {
      return !other->GetComponent<Player>() && !other->GetComponent<Steed>() && std::abs(other->x() - at) < 2.f;
    });
    if (isClear) return at;
  }
  return std::nanf("");
}

/// The mound by the eastern border, paid for and built, with a worker and an archer to man it; the tower's x, or NaN
/// when a step fails.
float RaiseTheTower(GameDriver& game) {
  Dominion& realm = *game.managers()->dominion;
  const float centre = realm.campfirePosition;
  game.SetCoins(10);
  if (!game.PayFor(game.Nearest<PayableUpgrade>(centre))) return std::nanf("");  // the camp's fire opens the way
  for (const Ref<Wall>& wall : std::vector<Ref<Wall>>(realm.walls().begin(), realm.walls().end()))
    realm.DestroyWall(wall);
  const float site = MoundSite(centre);
  EXPECT_FALSE(std::isnan(site)) << "open ground for the mound east of the camp";
  if (std::isnan(site)) return site;
  const Ref<SceneObject> wall = game.Spawn("Prefabs/Buildings and Interactive/Wall1", site + 2.f);
  game.Run(0.1f);
  wall->GetComponentInChildren<WorkableBuilding>(true)->CompleteConstruction();
  const Ref<SceneObject> mound = game.Spawn("Prefabs/Buildings and Interactive/OilFireTowerMound", site);
  for (int i = 0; i < 2; ++i) game.Spawn("Prefabs/Characters/Worker", centre + 2.f + float(i));
  // The realm keeps two archers free of posts.
  for (int i = 0; i < 3; ++i) game.Spawn("Prefabs/Characters/Archer", centre + 4.f + float(i));
  const Ref<PayableUpgrade> upgrade = mound->GetComponent<PayableUpgrade>();
  game.SetCoins(upgrade->price + 2);
  EXPECT_TRUE(game.PayFor(upgrade)) << "the mound is paid for";
  const bool built = game.RunUntil(
      [] { return TheTower() && !TheTower()->GetComponent<WorkableBuilding>()->underConstruction(); }, 240.f);
  EXPECT_TRUE(built) << "the builders raise the tower";
  return built ? TheTower()->x() : std::nanf("");
}

Ref<SpilledOilPool> LitPool() {
  for (const Ref<SpilledOilPool>& pool : Scenes::FindComponents<SpilledOilPool>()) {
    if (pool->isIgnited()) return pool;
  }
  return nullptr;
}

bool Manned() { return TheTower() && TheTower()->WorkerPresent() && TheTower()->ArcherPresent(); }

TEST(OilFireTowerInPlay, RaisedOnItsMoundItThrowsOilAndFireAtTheGreedByNightAndIsMannedAgainAfterAReload) {
  const std::string before = InAnotherLaunch([](GameDriver& game) -> std::string {
    const float x = RaiseTheTower(game);
    if (std::isnan(x)) return "";
    game.managers()->director->AdvanceTimeTo(20.5f);
    EXPECT_TRUE(game.RunUntil([] { return Manned(); }, 90.f)) << "a worker and an archer take their posts";
    game.Teleport(x - 4.f);
    for (const float offset : {5.f, 6.f, 7.f}) game.Spawn("Prefabs/Enemies/Troll", x + offset);
    EXPECT_TRUE(game.RunUntil([] { return bool(Scenes::FindComponent<SpilledOilPool>()); }, 30.f))
        << "the worker throws a flask of oil, which spills";
    EXPECT_TRUE(game.RunUntil([] { return bool(Scenes::FindWithTag("FireArrow")); }, 10.f))
        << "and the archer shoots a fire arrow";
    EXPECT_TRUE(game.RunUntil([] { return bool(LitPool()); }, 10.f)) << "which sets the spilled oil alight";
    if (const Ref<SpilledOilPool> pool = LitPool()) {
      EXPECT_GT(pool->x(), x + 1.f) << "out towards the greed, not at the tower's foot";
    }
    EXPECT_TRUE(Manned()) << "the worker keeps to his post while the greed is at the tower";
    game.Run(0.3f);
    if (const char* folder = std::getenv("HEARTHWARD_SHOTS")) {
      game.Teleport(x + 1.f);  // the tower and the burning oil in one view
      game.Run(0.5f);
      game.TakePicture(Format("{0}/oil-fire tower at night.png", folder));
    }
    return SaveAndWait(game) ? Format("{0}", x) : "";
  });
  ASSERT_FALSE(before.empty());

  Scenario game;
  ASSERT_TRUE(TheTower()) << "the tower comes back";
  EXPECT_EQ(Format("{0}", TheTower()->x()), before) << "where it stood";
  EXPECT_FALSE(TheTower()->GetComponent<WorkableBuilding>()->underConstruction()) << "built";
  EXPECT_TRUE(game.RunUntil([] { return Manned(); }, 90.f)) << "and manned again";
}

}  // namespace
