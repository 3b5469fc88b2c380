/*
 * Spawns a horn wall near the monarch, completes it, pays its horn twice, and then rides to the
 * wall's own pay point. After each payment the horn's active flag and the realm's override guard
 * position are read together, since the two must change in step. A launch that yields no game ends
 * the test before anything is spawned.
 */
#include <optional>

#include "buildings/construction/workable_building.h"
#include "buildings/walls/wall.h"
#include "common/scene/managers.h"
#include "economy/border/payable_horn.h"
#include "economy/payable.h"
#include "economy/payable_upgrade.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "units/damageable.h"

namespace {

// The horn on a horn wall is paid on its own, beside the wall's upgrade: blown, it holds the guard at that wall;
// blown again, it lets them go. The wall still rises to the next horn wall.
TEST(HornWall, ItsHornCallsTheGuardToTheWallAndOffAgainBesideTheWallsOwnUpgrade) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  game->monarch()->GetComponent<Damageable>()->invulnerable = true;
  const float at = game->OpenGround(game->monarch()->x() + 4.f, +1);
  const Ref<SceneObject> built = game->Spawn("Prefabs/Buildings and Interactive/HornWall1", at);
  ASSERT_TRUE(built);
  built->GetComponent<WorkableBuilding>()->CompleteConstruction();
  game->Run(0.5f);
  const Ref<Wall> wall = built->GetComponent<Wall>();
  const Ref<PayableHorn> horn = built->GetComponentInChildren<PayableHorn>();
  ASSERT_TRUE(wall && horn);
  EXPECT_TRUE(wall->isHornUpgrade);
  const Dominion& realm = *game->managers()->dominion;
  // The override must be unset at the start, or the check after the first payment would pass
  // without the horn having done anything.
  ASSERT_FALSE(realm.HasOverrideGuardPosition());

  game->SetCoins(10);
  ASSERT_TRUE(game->PayFor(horn));
  EXPECT_TRUE(horn->isActive);
  EXPECT_TRUE(realm.HasOverrideGuardPosition()) << "The guard is held at the horn's wall";
  game->Run(1.f);
  game->Show("horn-wall-blown");
  // Filled again, so that the second payment does not depend on what the first left in the purse.
  game->SetCoins(10);
  ASSERT_TRUE(game->PayFor(horn));
  EXPECT_FALSE(horn->isActive);
  EXPECT_FALSE(realm.HasOverrideGuardPosition()) << "and let go when it is blown again";

  const Ref<PayableUpgrade> upgrade = built->GetComponent<PayableUpgrade>();
  ASSERT_TRUE(upgrade && upgrade->nextPrefab);
  EXPECT_TRUE(upgrade->nextPrefab->FindChild("Horn")) << "The wall rises to a horn wall";
  ASSERT_TRUE(game->RideTo(upgrade->PlayerPayPoint()));
  // The horn takes payment at this wall too, so arriving is not enough: the upgrade itself must
  // become the selected payable within the limit.
  EXPECT_TRUE(game->RunUntil([&] { return game->monarch()->selectedPayable == upgrade; }, 2.f))
      << "and its upgrade is chosen at the wall itself";
  ROAD_ENDS(road);
}

}  // namespace
