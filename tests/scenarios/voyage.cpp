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

::testing::AssertionResult SailToTheMap(Scenario& game) {
  const Ref<WreckPlaceholder> wreck = game.Nearest<WreckPlaceholder>();
  const Ref<BoatSailPosition> dock = game.Nearest<BoatSailPosition>();
  if (!wreck || !dock) return ::testing::AssertionFailure() << "no wreck or no pier on the island";
  game.managers()->tutorial->CompleteTutorial();
  for (const Ref<Portal>& portal : Scenes::FindComponents<Portal>())
    if ((portal->x() < game.monarch()->x()) == (wreck->x() < game.monarch()->x()))
      portal->playerBlocker->SetActive(false);
  game.SetCoins(20);
  if (!game.PayFor(wreck->GetComponent<PayableUpgrade>()))
    return ::testing::AssertionFailure() << "the wreck took no coin";
  game.Run(0.5f);
  const Ref<Wharf> wharf = game.Nearest<Wharf>(wreck->x());
  if (!wharf) return ::testing::AssertionFailure() << "the wreck left no wharf";
  wharf->CatchupBoat(0, 0);
  game.SetCoins(20);
  if (!game.PayFor(wharf)) return ::testing::AssertionFailure() << "the wharf took no coin";
  game.Run(0.5f);
  const Ref<Boat> boat = game.Nearest<Boat>(wharf->x());
  if (!boat) return ::testing::AssertionFailure() << "the wharf built no boat";
  boat->setX(dock->x());
  if (!game.RunUntil([&] { return dock->boat() == boat; }, 2.f))
    return ::testing::AssertionFailure() << "the boat did not moor at the pier";
  game.SetCoins(20);
  if (!game.PayFor(dock)) return ::testing::AssertionFailure() << "the pier took no coin";

  const Ref<Menu> menu = Menu::Inst();
  const bool open = game.RunUntil(
      [&] {
        game.Tap(KeyCode::S);
        return menu->MapState() != MapTimelineState::Closed;
      },
      90.f);
  if (!open) return ::testing::AssertionFailure() << "no map; the game is in " << static_cast<int>(game.state());
  return ::testing::AssertionSuccess();
}
