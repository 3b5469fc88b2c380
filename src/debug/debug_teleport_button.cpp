/*
 * Finds the x of a chosen kind of place by searching the scene's components, and moves a player
 * there. Enabling the button and pressing it both go through `FindTargetPosition`, which keeps the
 * answer in `targetPosition`; `IsAvailable` reads that stored answer.
 * `TryGetTeleportLocationPosition` maps each place to a search: for a single object, for one on a
 * given side of the camp, or for one by its distance from the camp. An empty optional means that
 * nothing was found, and it passes unchanged from the searches up to the button.
 */
#include "debug/debug_teleport_button.h"

#include "buildings/construction/era_upgrade_building.h"
#include "buildings/ship/boat_sail_position.h"
#include "buildings/ship/lighthouse.h"
#include "buildings/siege/payable_workshop.h"
#include "citizens/beggar_camp.h"
#include "citizens/pets/dog_spawn.h"
#include "common/scene/managers.h"
#include "economy/border/payable_border.h"
#include "economy/hermits/cabin.h"
#include "economy/shops/change_ruler_shop.h"
#include "economy/shops/payable_sided_shop.h"
#include "economy/statues/statue.h"
#include "economy/statues/time_statue.h"
#include "enemies/portals/bombable_portal.h"
#include "enemies/portals/payable_forge.h"
#include "monarch/player.h"
#include "monarch/steeds/steed_spawn.h"
#include "powers/puzzles/loki_puzzle.h"
#include "powers/puzzles/puzzle_controller.h"
#include "powers/unlock_new_ruler_statue.h"
#include "realm/dominion.h"
#include "wildlife/boar_spawn_group.h"
#include "world/nature/beach.h"
#include "world/nature/bridge.h"

ENUM_NAMES(DebugTeleportLocation, Campfire, HermitCabin, Statue, TimeStatue, RulerCage, RulerShrine, Lighthouse, Forge,
           BoarCamp, DogSpawn, BeggarCamp, BoatWharf, Quarry, IronMine, SteedSpawn1, SteedSpawn2, LeftCave, RightCave,
           LeftBorder, RightBorder, PikeShopLeft, PikeShopRight, WorkshopLeft, WorkshopRight, RulerPuzzle, LeftBeach,
           RightBeach, Bridge);

REFLECT(DebugTeleportButton, DebugButton) {
  FIELD(location);
  // The side with authority moves player 0, the other peer player 1.
  METHOD_AS("OnButtonTeleportToLocation",
            self.TeleportPlayerToLocation(Managers::Inst()->dominion->GetPlayer(Manager::HasAuth() ? 0 : 1)));
}

namespace {

constexpr float CaveClearance = 10.f;

// Sides and distances are both measured from here. It needs `Managers` and its dominion, which
// `FindTargetPosition` checks before it starts a search.
float CampX() { return Managers::Inst()->dominion->campfirePosition; }

// For places that an island should have once at most. Several matches are logged as an error, but
// the first still serves as the answer; no match gives an empty optional.
template <class T>
std::optional<float> Single(FunctionRef<bool(const T&)> matches = [](const T&) { return true; }) {
  std::vector<Ref<T>> found = Scenes::FindComponents<T>();
  std::erase_if(found, [&](const Ref<T>& candidate) { return !matches(*candidate); });
  if (found.size() > 1)
    Log::Error("Found More Objects of type {0} than expected! Returning first one", TypeOf<T>().name);
  return found.empty() ? std::nullopt : std::optional(found.front()->x());
}

// An object exactly at the camp's x counts as left. Both sides are filtered before `Single`
// counts, so one object on each side raises no error.
template <class T>
std::optional<float> OnSide(Side side) {
  return Single<T>([&](const T& candidate) { return (candidate.x() <= CampX()) == (side == Side::Left); });
}

// Stops short of the portal by `CaveClearance`, against the sign of the side. With a sign of -1, a
// portal at -200 gives -190, which is nearer to the camp.
std::optional<float> BeforeCave(Side side) {
  const std::optional<float> cave = OnSide<BombablePortal>(side);
  return cave ? std::optional(*cave - CaveClearance * Sign(side)) : std::nullopt;
}

std::optional<float> SourceOf(TechnologyAge age) {
  return Single<EraUpgradeBuilding>([&](const EraUpgradeBuilding& building) { return building.techAge == age; });
}

/// Rank 0 is the nearest to the camp.
template <class T>
std::optional<float> Closest(size_t rank) {
  // Distance ignores the side: with the camp at 0 and objects at -30, 10 and 50, rank 0 is 10 and
  // rank 1 is -30. The stable sort keeps objects at equal distance in the order they were found,
  // and a rank past the end gives an empty optional.
  std::vector<Ref<T>> found = Scenes::FindComponents<T>();
  std::ranges::stable_sort(found, {}, [](const Ref<T>& candidate) { return std::abs(candidate->x() - CampX()); });
  return rank < found.size() ? std::optional(found[rank]->x()) : std::nullopt;
}

}  // namespace

void DebugTeleportButton::OnEnable() {
  // Cleared first because `FindTargetPosition` leaves the old value alone when there is no realm,
  // and the button would then stay available with a stale position.
  targetPosition.reset();
  FindTargetPosition();
}

void DebugTeleportButton::FindTargetPosition() {
  if (Managers::InstExists() && Managers::Inst()->dominion) targetPosition = TryGetTeleportLocationPosition(location);
}

void DebugTeleportButton::TeleportPlayerToLocation(Ref<Player> player) {
  // Searched again at the press, since objects may have moved or gone since the button was
  // enabled. If the place is no longer found, the player stays put.
  FindTargetPosition();
  if (!targetPosition) return;
  player->setX(*targetPosition);
  player->TeleportFlash();
}

template <class T>
std::optional<float> DebugTeleportButton::NextClosest() {
  // The index moves on with each call. With three objects, successive calls use ranks 0, 1 and 2;
  // the next finds no rank 3, answers with rank 0 and sets the index to 1, so that the following
  // call goes on with the second.
  if (const std::optional<float> next = Closest<T>(lastObjectIndex++)) return next;
  lastObjectIndex = 1;
  return Closest<T>(0);
}

std::optional<float> DebugTeleportButton::TryGetTeleportLocationPosition(DebugTeleportLocation place) {
  using Place = DebugTeleportLocation;
  switch (place) {
    case Place::Campfire: return CampX();
    case Place::HermitCabin: return Single<Cabin>();
    case Place::Statue: return Single<Statue>();
    case Place::TimeStatue: return Single<TimeStatue>();
    case Place::RulerCage: return Single<UnlockNewRulerStatue>();
    case Place::RulerShrine: return Single<ChangeRulerShop>();
    case Place::Lighthouse: return Single<Lighthouse>();
    case Place::Forge: return Single<PayableForge>();
    case Place::BoarCamp: return Single<BoarSpawnGroup>();
    case Place::DogSpawn: return NextClosest<DogSpawn>();
    case Place::BeggarCamp: return NextClosest<BeggarCamp>();
    case Place::BoatWharf: return Single<BoatSailPosition>();
    case Place::Quarry: return SourceOf(TechnologyAge::Stone);
    case Place::IronMine: return SourceOf(TechnologyAge::Iron);
    case Place::SteedSpawn1: return Closest<SteedSpawn>(0);
    case Place::SteedSpawn2: return Closest<SteedSpawn>(1);
    case Place::LeftCave: return BeforeCave(Side::Left);
    case Place::RightCave: return BeforeCave(Side::Right);
    case Place::LeftBorder: return OnSide<PayableBorder>(Side::Left);
    case Place::RightBorder: return OnSide<PayableBorder>(Side::Right);
    case Place::PikeShopLeft: return OnSide<PayableSidedShop>(Side::Left);
    case Place::PikeShopRight: return OnSide<PayableSidedShop>(Side::Right);
    case Place::WorkshopLeft: return OnSide<PayableWorkshop>(Side::Left);
    case Place::WorkshopRight: return OnSide<PayableWorkshop>(Side::Right);
    case Place::RulerPuzzle:
      // An island may hold either kind of puzzle, so the second is looked for only when the first
      // is absent.
      return Scenes::FindComponent<PuzzleController>() ? Single<PuzzleController>() : Single<LokiPuzzle>();
    case Place::LeftBeach: return OnSide<Beach>(Side::Left);
    case Place::RightBeach: return OnSide<Beach>(Side::Right);
    case Place::Bridge: return Single<Bridge>();
  }
  // Each case returns, so only a value outside the enum gets here, such as 0, as the enum starts
  // at 1.
  Log::Error("Unrecognised Teleport Location: {0}", place);
  return std::nullopt;
}
