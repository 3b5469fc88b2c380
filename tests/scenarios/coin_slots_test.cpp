/*
 * Stands the monarch at each castle, tower and lighthouse in turn and checks that the coin slots
 * shown for it hang wholly above its sprite. BottomOfSlots does the measuring: it takes the places
 * the payable works out for its coins, finds the sprites shown there and gives their lowest edge.
 * The test compares that edge with the top of the building's own sprite.
 */
#include <optional>

#include "buildings/castle/castle.h"
#include "buildings/construction/workable_building.h"
#include "common/scene/managers.h"
#include "economy/payable_upgrade.h"
#include "engine/render/sprite_renderer.h"
#include "monarch/player.h"
#include "realm/dominion.h"
#include "scenarios/road.h"
#include "support/scenario.h"
#include "wildlife/guide/tutorial_manager.h"

namespace {

/// The lowest edge of the slots shown in the payable's row.
float BottomOfSlots(const Payable& payable) {
  // Stays at MaxValue when no slot matches or the price is zero, so a caller has to rule that out
  // before comparing.
  float bottom = Mathf::MaxValue;
  for (int index = 0; index < payable.price; ++index) {
    const Vector3 place = payable.FloatingCoinPosition(index);
    for (const Ref<SpriteRenderer>& slot : Scenes::FindComponents<SpriteRenderer>()) {
      const Vector3 at = slot->position();
      // A slot is known only by standing within 0.01 of the coin's place on both axes.
      if (std::abs(at.x - place.x) < 0.01f && std::abs(at.y - place.y) < 0.01f && slot->isActiveAndEnabled())
        bottom = std::min(bottom, slot->bounds().yMin());
    }
  }
  return bottom;
}

// A monarch who stands at a building sees the row of coins it asks for above its roof, never across its front.
TEST(CoinSlots, FloatAboveTheBuildingThatAsksForThem) {
  Road road;
  std::optional<Scenario> game = Launch(road);
  if (!game) ROAD_ENDS(road);
  ASSERT_TRUE(game->LightTheCamp());
  game->managers()->tutorial->CompleteTutorial();
  const float camp = game->managers()->dominion->CampfireWorldPosition();
  game->SetCoins(20);
  WorkableBuilding::AllAutoBuild = true;  // an upgrade is offered once the level before it is built

  Ref<SceneObject> castle = game->managers()->dominion->castle->object();
  for (const std::string_view name : {"Castle1", "Castle2", "Castle3", "Castle4", "Castle5", "Castle6", "Tower1",
                                      "Tower2", "Tower3", "Tower4", "Lighthouse0", "Lighthouse1", "Lighthouse2"}) {
    SCOPED_TRACE(name);
    const bool isCastle = name.starts_with("Castle");
    if (isCastle) {
      // Every castle takes the same spot at the camp, so the one before it is removed first.
      Destroy(castle);
      game->Frame();
    }
    const Ref<SceneObject> building =
        game->Spawn(Format("Prefabs/Buildings and Interactive/{0}", name), isCastle ? camp : camp + 8.f);
    if (isCastle) castle = building;
    const Ref<PayableUpgrade> payable = building->GetComponent<PayableUpgrade>();
    ASSERT_TRUE(payable);
    game->Teleport(payable->PlayerPayPoint());
    ASSERT_TRUE(game->RunUntil([&] { return payable->selectedByP1(); }, 3.f));
    game->Run(0.5f);
    game->Show(Format("coin-slots-{0}", name));

    const float slots = BottomOfSlots(*payable);
    // Without this check a row that never appeared would pass as infinitely high.
    ASSERT_LT(slots, Mathf::MaxValue) << "its slots show";
    EXPECT_GT(slots, building->GetComponent<SpriteRenderer>()->bounds().yMax()) << "above its roof";
    if (!isCastle) Destroy(building);
  }
  WorkableBuilding::AllAutoBuild = false;
  ROAD_ENDS(road);
}

}  // namespace
