/*
 * Takes a running scenario from the shore to the open map. One helper pays the wreck, pays the
 * wharf and moves the boat to the pier; the other calls it, pays the pier and waits for the map.
 * The order matters, since each purchase is followed by a search for what it left: the wharf, then
 * the boat.
 */
#include "scenarios/voyage.h"

#include "buildings/ship/boat.h"
#include "buildings/ship/boat_sail_position.h"
#include "buildings/ship/wharf.h"
#include "buildings/ship/wreck_placeholder.h"
#include "common/scene/managers.h"
#include "economy/payable_upgrade.h"
#include "enemies/portals/portal.h"
#include "monarch/player.h"
#include "ui/map/map_timeline_menu.h"
#include "ui/menu/menu.h"
#include "wildlife/guide/tutorial_manager.h"

Ref<Boat> MoorTheBoat(Scenario& game) {
  const Ref<WreckPlaceholder> wreck = game.Nearest<WreckPlaceholder>();
  const Ref<BoatSailPosition> dock = game.Nearest<BoatSailPosition>();
  // The comma notes a non-fatal failure and then returns null, so a caller has to check the
  // result.
  if (!wreck || !dock) return ADD_FAILURE() << "no wreck or no pier on the island", nullptr;
  game.managers()->tutorial->CompleteTutorial();
  // The two comparisons agree when portal and wreck lie on the same side: with the monarch at 0
  // and the wreck at 40, a portal at 60 stops blocking and one at -60 does not.
  for (const Ref<Portal>& portal : Scenes::FindComponents<Portal>())
    if ((portal->x() < game.monarch()->x()) == (wreck->x() < game.monarch()->x()))
      portal->playerBlocker->SetActive(false);
  game.SetCoins(20);
  if (!game.PayFor(wreck->GetComponent<PayableUpgrade>())) return ADD_FAILURE() << "the wreck took no coin", nullptr;
  game.Run(0.5f);
  const Ref<Wharf> wharf = game.Nearest<Wharf>(wreck->x());
  if (!wharf) return ADD_FAILURE() << "the wreck left no wharf", nullptr;
  wharf->CatchupBoat(0, 0);
  game.SetCoins(20);
  if (!game.PayFor(wharf)) return ADD_FAILURE() << "the wharf took no coin", nullptr;
  game.Run(0.5f);
  const Ref<Boat> boat = game.Nearest<Boat>(wharf->x());
  if (!boat) return ADD_FAILURE() << "the wharf built no boat", nullptr;
  boat->setX(dock->x());
  if (!game.RunUntil([&] { return dock->boat() == boat; }, 2.f))
    return ADD_FAILURE() << "the boat did not moor at the pier", nullptr;
  game.SetCoins(20);
  return boat;
}

::testing::AssertionResult SailToTheMap(Scenario& game) {
  if (!MoorTheBoat(game)) return ::testing::AssertionFailure() << "no boat at the pier";
  if (!game.PayFor(game.Nearest<BoatSailPosition>())) return ::testing::AssertionFailure() << "the pier took no coin";

  const Ref<Menu> menu = Menu::Inst();
  const bool open = game.RunUntil(
      [&] {
        // The condition itself presses the key, so S is tapped again at each check until the map
        // leaves its closed state.
        game.Tap(KeyCode::S);
        return menu->MapState() != MapTimelineState::Closed;
      },
      90.f);
  if (!open) return ::testing::AssertionFailure() << "no map; the game is in " << static_cast<int>(game.state());
  return ::testing::AssertionSuccess();
}
