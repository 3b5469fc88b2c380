// The planner's routines, which run on the host: placing what waits, taking down what stands too far out, and moving
// the shops that keep to the border.
#include "buildings/siege/payable_workshop.h"
#include "common/scene/managers.h"
#include "economy/payable_manager.h"
#include "economy/shops/payable_shop.h"
#include "economy/shops/payable_sided_shop.h"
#include "economy/shops/shop_planner.h"
#include "economy/shops/shop_tag.h"
#include "engine/render/sprite_renderer.h"
#include "net/network_big_boss.h"
#include "net/static_calls.h"
#include "realm/dominion.h"
#include "realm/technology_age.h"
#include "routine/routine.h"
#include "saves/persistent.h"

ROUTINE(ShopPlanner::PlanShops);
ROUTINE(ShopPlanner::ValidateShops);
ROUTINE(ShopPlanner::ShuffleEdgePreferenceShops).Slots("side");  // every call names its side
ROUTINE(ShopPlanner::DespawnShop).Slots("type").Defaults(ShopType::Bow);
ROUTINE(ShopPlanner::DespawnBuildingRoutine).Slots("despawnObject").Defaults(nullptr);

namespace {

void SortPayables() {
  if (const Ref<Managers> managers = Managers::Inst(); managers && managers->payables) managers->payables->SortNow();
}

}  // namespace

void ShopPlanner::CreateRoutines() {
  shuffleEdgeRoutine = Skein::Create<&ShopPlanner::ShuffleEdgePreferenceShops>(this);
  _despawnShop = Skein::Create<&ShopPlanner::DespawnShop>(this);
  _actuallyDespawnShop = Skein::Create<&ShopPlanner::DespawnBuildingRoutine>();
  _validateShops = Skein::Create<&ShopPlanner::ValidateShops>(this);
  // The planning routine starts at once and later calls the others through their members, so it is
  // created after them.
  if (NetworkBigBoss::HasWorldAuth()) coreRoutine = Skein::Create<&ShopPlanner::PlanShops>(this, {.startNow = true});
}

// Runs one pass over the queue without pauses when the first trigger comes, then a slower pass for
// each later trigger.
Routine::Steps ShopPlanner::PlanShops() {
  co_yield Routine::ResetToHere;
  co_yield Wait::Until().Triggered(initialValidateTrigger);
  co_yield Wait::For().Updates(5);
  // Validation comes before placing, because the shops it takes down join the queue and can then
  // find a new spot in the same pass.
  co_yield _validateShops->Call();

  ValidateSidedShopStatus();
  bool placedAny = false;
  for (size_t index = 0; index < _queuedShopPlacements.size();) {
    const ShopPlaceQueueData entry = _queuedShopPlacements[index];
    if (AttemptPlaceShop(entry.shopType, entry.shopSide, false, entry.numItems)) {
      _queuedShopPlacements.erase(_queuedShopPlacements.begin() + std::ptrdiff_t(index));
      placedAny = true;
    } else {
      ++index;
    }
  }
  if (placedAny) {
    SortPayables();
    UpdateIdlingPositions();
  }

  while (NetworkBigBoss::HasWorldAuth()) {
    co_yield Wait::Until().Triggered();
    // A trigger within five seconds of loading places and moves shops but takes none down for its
    // age: loaded at 100, a pass at 104 skips this and one at 106 does not.
    if (Time::time() - levelLoadTime > 5.f) co_yield _validateShops->Call();
    co_yield PlaceQueuedShops(1.f);
    co_yield shuffleEdgeRoutine->Call(Side::Left);
    co_yield shuffleEdgeRoutine->Call(Side::Right);
  }
}

Routine::Steps ShopPlanner::PlaceQueuedShops(float pause) {
  // The size is read again on every turn, because the queue may change during the pause.
  for (size_t index = 0; index < _queuedShopPlacements.size();) {
    const ShopPlaceQueueData entry = _queuedShopPlacements[index];
    if (!AttemptPlaceShop(entry.shopType, entry.shopSide, false, entry.numItems)) {
      ++index;
      continue;
    }
    // The next entry moves into this index, and is tried after the pause.
    _queuedShopPlacements.erase(_queuedShopPlacements.begin() + std::ptrdiff_t(index));
    co_yield Wait::For().Seconds(pause);
  }
}

Routine::Steps ShopPlanner::ValidateShops() {
  if (!NetworkBigBoss::HasWorldAuth()) co_return;
  const Ref<Managers> managers = Managers::Inst();
  if (!managers || !managers->dominion) co_return;
  // Goes by kind instead of walking _shops, since a shop removes itself from that list as it goes
  // down.
  for (int kind = 0; kind < int(ShopType::Total); ++kind) {
    const ShopType type = ShopType(kind);
    if (!HasPlacedShop(type)) continue;
    const TechnologyAge here = managers->dominion->GetTechAgeForPosition(GetPlacedShop(type)->x());
    if (here < GetTechAgeForShop(type)) co_yield _despawnShop->Call(type);
  }
}

// Moves a side's edge shops outwards after the border has grown. A move is a removal and a new
// shop at the position found beforehand, with kind and stock carried over.
Routine::Steps ShopPlanner::ShuffleEdgePreferenceShops(Side side) {
  const std::vector<Ref<Payable>> edgeShops = EdgeShopsOn(side);
  for (const Ref<Payable>& shop : edgeShops) {
    // The list was gathered before the first wait, so a shop in it may have gone by the time its
    // turn comes.
    if (!shop) continue;
    // Payables that are not a PayableShop keep this kind, taken from the side, and a stock of 0.
    ShopType type = side == Side::Left ? ShopType::WorkshopLeft : ShopType::WorkshopRight;
    int stock = 0;
    if (const Ref<PayableShop> items = shop.As<PayableShop>()) {
      if (const Ref<ShopTag> tag = shop->GetComponent<ShopTag>()) type = tag->type;
      // Read now, because the object is destroyed before its replacement is made.
      stock = items->GetItemCount();
    }
    if (PayableShop::GetSidedShopSide(type) != side) {
      Log::Error("INCORRECT SIDED SHOP: '{0}' ({1}) on {2}", shop->name(), type, side);
    }
    const std::optional<float> farther = FindPositionFartherOut(type, shop, side);
    if (!farther) {
      // Yields even when nothing moves, so the searches for several shops are spread over several
      // updates.
      co_yield Wait::ForUpdate;
      continue;
    }
    co_yield _despawnShop->Call(type);
    // Each kind has a single slot in _placedShops, so the old shop must have left it before the
    // new one is created.
    co_yield Wait::Until().True([this, type] { return !HasPlacedShop(type); });
    CreateShop(GetShopPrefab(type), type, *farther, stock);
    // Taking the shop down queued it again; it stands now.
    const auto requeued = std::ranges::find_if(_queuedShopPlacements, [&](const ShopPlaceQueueData& entry) {
      return entry.shopType == type && entry.shopSide == side;
    });
    // If it stayed, AttemptPlaceShop would refuse the entry for as long as the shop stands, and
    // the kind would go on counting as queued.
    if (requeued != _queuedShopPlacements.end()) _queuedShopPlacements.erase(requeued);
    SortPayables();
    UpdateIdlingPositions();
    co_yield Wait::ForUpdate;
  }
}

Routine::Steps ShopPlanner::DespawnShop(ShopType type) {
  if (!HasPlacedShop(type)) {
    Log::Error("Asked to despawn null shop for type {0}", type);
    co_return;
  }
  const Ref<SceneObject> shop = GetPlacedShop(type);
  // From here on the shop lives on as a queue entry, which is saved with the realm. A save made
  // while it sinks should not hold the object as well.
  if (const Ref<Persistent> persistent = shop->GetComponent<Persistent>()) persistent->persistObject = false;
  const Ref<PayableShop> items = shop->GetComponent<PayableShop>();
  // Queued before anything waits, with its stock, so that CreateShop can later restore the same
  // number of items.
  _queuedShopPlacements.push_back({type, PayableShop::GetSidedShopSide(type), items ? items->GetItemCount() : 0});

  if (NetworkBigBoss::HasWorldAuth()) {
    // The message goes out only when there is no client or the client has caught up, and the
    // host's own shop starts to sink after that.
    co_yield Wait::Until().True(
        [] { return !NetworkBigBoss::IsClientPresent() || NetworkBigBoss::HasClientCaughtUp(); },
        {.allowPreMetNow = true});
    StaticCalls::DespawnShop.Send(static_cast<int>(type));
  }
  co_yield _actuallyDespawnShop->Call(shop);
}

// Needs nothing from the planner, only the object. Its payables are switched off before it moves.
Routine::Steps ShopPlanner::DespawnBuildingRoutine(Ref<SceneObject> despawnObject) {
  if (!despawnObject) co_return;
  for (const Ref<Payable>& payable : despawnObject->GetComponents<Payable>()) {
    payable->setEnabled(false);
    if (const Ref<PayableShop> shop = payable.As<PayableShop>()) shop->HandleTools();
  }
  const Ref<SpriteRenderer> sprite = despawnObject->GetComponent<SpriteRenderer>();
  // Twice the half height: it is gone below the ground within the second.
  const float speed = sprite ? sprite->bounds().height : 2.f;
  float elapsed = 0.f;
  // Movement follows the frame time, so the depth hardly depends on the frame rate: a sprite 3
  // units high goes down about 3 units, an object without one about 2.
  while (elapsed <= 1.f) {
    // The object may have been destroyed during the wait, so it is checked on every update.
    if (!despawnObject) co_return;
    despawnObject->Translate(Vector3(0.f, -speed * Time::deltaTime(), 0.f));
    co_yield Wait::ForUpdate;
    elapsed += Time::deltaTime();
  }
  Destroy(despawnObject);
}
