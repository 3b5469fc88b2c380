// Where a new shop may stand: behind walls of its age, clear of every other payable, on the side its kind asks for.
#include "buildings/siege/payable_workshop.h"
#include "common/scene/managers.h"
#include "economy/payable.h"
#include "economy/payable_manager.h"
#include "economy/shops/payable_sided_shop.h"
#include "economy/shops/shop_planner.h"
#include "net/network_big_boss.h"
#include "realm/dominion.h"
#include "realm/technology_age.h"
#include "saves/campaign_save_data.h"
#include "world/biome/biome_holder.h"

namespace {

/// The payable of a shop's template: on its root, else the first among its children.
Ref<Payable> PayableOfTemplate(Ref<SceneObject> prefab) {
  if (!prefab) return nullptr;
  if (const Ref<Payable> root = prefab->GetComponent<Payable>()) return root;
  return prefab->GetComponentInChildren<Payable>(true);
}

/// How far the template's payable sits from the template's root.
float OffsetOfPayable(Ref<SceneObject> prefab, Ref<Payable> payable) {
  // A payable on the root counts as 0, because the root's own local position says nothing of the
  // template's inner layout. A child payable at local x 1.5 gives 1.5, which CanShopFit adds to
  // the position it tests.
  return payable && payable->object() != prefab ? payable->localPosition().x : 0.f;
}

// Picks the direction of the search in FindPosition: from the border inwards for these, from the
// centre outwards for the rest. Workshops qualify by their class, sided shops only through their
// flag.
bool IsEdgeSeeking(Ref<Payable> payable) {
  if (!payable) return false;
  if (payable.Is<PayableWorkshop>()) return true;
  const Ref<PayableSidedShop> sided = payable.As<PayableSidedShop>();
  return sided && sided->preferDominionEdge;
}

Ref<Dominion> TheDominion() {
  const Ref<Managers> managers = Managers::Inst();
  return managers ? managers->dominion : nullptr;
}

void SortPayables() {
  if (const Ref<Managers> managers = Managers::Inst(); managers && managers->payables) managers->payables->SortNow();
}

// The kinds that AttemptPlaceShop turns away until the scythe shop stands.
bool NeedsScythe(ShopType type) {
  switch (type) {
    case ShopType::Forge:
    case ShopType::PikeLeft:
    case ShopType::PikeRight:
    case ShopType::ShieldShopLeft:
    case ShopType::ShieldShopRight:
    case ShopType::ChangeRuler:
    case ShopType::ChangeItem: return true;
    default: return false;
  }
}

}  // namespace

// Gives the side of the campfire where the other shop is not: with the campfire at 2 and the other
// shop at 10, the answer is Left. A shop exactly at the campfire gives Right, and one that does
// not stand gives no side at all.
std::optional<Side> ShopPlanner::SideOpposite(ShopType other) const {
  const std::optional<float> there = GetShopPosition(other);
  const Ref<Dominion> dominion = TheDominion();
  if (!there || !dominion) return std::nullopt;
  return dominion->campfirePosition < *there ? Side::Left : Side::Right;
}

// Keeps the scythe shop across the campfire from the ruler and item shops. Whichever stands first
// fixes the side of the one that follows, whatever side was queued. For the scythe, the ruler shop
// is asked before the item shop, and the queued side counts only if neither stands.
std::optional<Side> ShopPlanner::ChooseSide(ShopType type, std::optional<Side> queuedSide) const {
  switch (type) {
    case ShopType::ChangeRuler:
    case ShopType::ChangeItem: return SideOpposite(ShopType::Scythe);
    case ShopType::Scythe: {
      if (const std::optional<Side> side = SideOpposite(ShopType::ChangeRuler)) return side;
      if (const std::optional<Side> side = SideOpposite(ShopType::ChangeItem)) return side;
      return queuedSide;
    }
    default: return queuedSide;
  }
}

float ShopPlanner::CentreOutStart(ShopType type) const {
  const Ref<Dominion> dominion = TheDominion();
  const float campfire = dominion ? dominion->campfirePosition : 0.f;
  // Once the item shop stands, every kind starts from the campfire, whatever the biome.
  if (HasPlacedShop(ShopType::ChangeItem) || !dominion) return campfire;
  const CampaignSaveData* campaign = CampaignSaveData::current();
  const int biome = campaign ? campaign->BiomeIndex() : BiomeHolder::OakAndBirchBiomeIndex;
  bool fromTheEdgeOfTheCamp = false;
  if (biome == BiomeHolder::FrostreachBiomeIndex) {
    fromTheEdgeOfTheCamp = type == ShopType::Forge || type == ShopType::PikeLeft || type == ShopType::PikeRight ||
                           type == ShopType::ShieldShopLeft || type == ShopType::ShieldShopRight;
  } else if (biome == BiomeHolder::AshfieldsBiomeIndex) {
    fromTheEdgeOfTheCamp = type == ShopType::WorkshopLeft || type == ShopType::Forge ||
                           type == ShopType::WorkshopRight || type == ShopType::PikeLeft || type == ShopType::PikeRight;
  }
  return fromTheEdgeOfTheCamp ? dominion->minDominionExtents : campfire;
}

bool ShopPlanner::CanShopFit(ShopType type, float position, Ref<Payable> shopPrefabComp, float localPositionOffset,
                             TechnologyAge shopAge) const {
  if (shopAge == TechnologyAge::None) shopAge = GetTechAgeForShop(type);
  // Without a payable the given offset is replaced too, since an offset only has meaning for the
  // template it was measured on.
  if (!shopPrefabComp) {
    const Ref<SceneObject> prefab = GetShopPrefab(type);
    shopPrefabComp = PayableOfTemplate(prefab);
    if (!shopPrefabComp) return false;
    localPositionOffset = OffsetOfPayable(prefab, shopPrefabComp);
  }
  const Ref<Managers> managers = Managers::Inst();
  const Ref<Dominion> dominion = managers ? managers->dominion : nullptr;
  if (!managers || !managers->payables || !dominion) return false;
  // Room is judged around the payable, but the age of the walls at the position itself. A position
  // of 20 with a local offset of 1.5 and an exclusion offset of -0.5 is tested for overlap around
  // 21 and for age at 20.
  const float centre = localPositionOffset + position + shopPrefabComp->payablePlacementExclusionOffset.x;
  if (managers->payables->OverlapsAnyExclusions(centre, shopPrefabComp->payablePlacementExclusionDistance, false)) {
    return false;
  }
  // Ages are compared by order, so a spot behind later walls is accepted too. ValidateShops
  // applies the reverse of this test to standing shops, so the two must agree or a new shop would
  // be taken down again.
  return dominion->GetTechAgeForPosition(position) >= shopAge;
}

// Walks in steps of a fifth of the shop's exclusion distance and returns the first position that
// fits, or nothing. It changes no state; the caller decides whether the shop is queued.
std::optional<float> ShopPlanner::FindPosition(ShopType type, std::optional<Side> side) const {
  const Ref<Dominion> dominion = TheDominion();
  const Ref<SceneObject> prefab = GetShopPrefab(type);
  const Ref<Payable> payable = PayableOfTemplate(prefab);
  if (!dominion || !payable) {
    Log::Error("There is no template with a payable for a shop of kind {0}", type);
    return std::nullopt;
  }
  const float offset = OffsetOfPayable(prefab, payable);
  const TechnologyAge age = GetTechAgeForShop(type);
  const float borderL = dominion->border.left;
  const float borderR = dominion->border.right;
  const float distance = payable->payablePlacementExclusionDistance;
  // The step is derived from this distance, so 0 would keep the loops below at the same spot for
  // ever. Written this way, the test also rejects a NaN.
  if (!(distance > 0.f)) {
    Log::Error("The shop of kind {0} needs an exclusion distance above 0 to be placed", type);
    return std::nullopt;
  }

  // Takes a distance from x = 0 and tries it on the right as p and on the left as -p. Without a
  // side the right is tried first, so it wins when both would fit. Positions must lie more than 1
  // inside the border: with the right border at 35, 34 is refused and 33.9 may pass.
  const auto fits = [&](float p) -> std::optional<float> {
    if ((!side || side == Side::Right) && p < borderR - 1.f && CanShopFit(type, p, payable, offset, age)) return p;
    if ((!side || side == Side::Left) && -p > borderL + 1.f && CanShopFit(type, -p, payable, offset, age)) return -p;
    return std::nullopt;
  };

  const bool edgeSeeking = IsEdgeSeeking(payable);
  float start = 0.f, end = 0.f, step = 0.f;
  if (edgeSeeking) {
    // Without a side the walk begins at the farther border, and fits refuses the nearer side until
    // p has come inside it. With borders at -20 and 35 and an exclusion distance of 5, p goes 35,
    // 34, 33 and so on. The right is first considered at 33, the left at 18.
    start = side ? std::abs(dominion->border[*side]) : std::max(std::abs(borderL), std::abs(borderR));
    end = std::abs(dominion->campfirePosition);
    step = -0.2f * distance;
    for (float p = start; p > end; p += step) {
      if (const std::optional<float> found = fits(p)) return found;
    }
  } else {
    start = CentreOutStart(type);
    end = std::max(std::abs(borderL), std::abs(borderR));
    step = 0.2f * distance;
    for (float p = start; p < end; p += step) {
      if (const std::optional<float> found = fits(p)) return found;
    }
  }
  Log::Info("Couldn't find position for shop '{0}' within range +/-{1}->{2} (increment = {3}), adding to queue...",
            type, start, end, step);
  return std::nullopt;
}

// True tells the planning routines to drop the entry from the queue, false to keep it for a later
// pass. A peer without authority gets true though nothing is placed.
bool ShopPlanner::AttemptPlaceShop(ShopType type, std::optional<Side> side, bool isPrimaryCall, int numItems) {
  if (!NetworkBigBoss::HasWorldAuth()) return true;
  // Nothing is placed while a client is present but still catching up. The answer is false, so a
  // waiting entry stays in the queue.
  if (NetworkBigBoss::IsClientPresent() && !NetworkBigBoss::HasClientCaughtUp()) return false;
  if (HasPlacedShop(type)) return false;
  SortPayables();
  // The refusals up to here add nothing to the queue, even on a primary call; only a search that
  // finds no room does.
  if (NeedsScythe(type) && !HasPlacedShop(ShopType::Scythe)) return false;
  side = ChooseSide(type, side);

  const std::optional<float> position = FindPosition(type, side);
  if (!position) {
    // On a call that is not primary the entry is already in the queue, and adding it here would
    // duplicate it.
    if (isPrimaryCall) _queuedShopPlacements.push_back({type, side, numItems});
    return false;
  }
  CreateShop(GetShopPrefab(type), type, *position, numItems);
  return true;
}

// Gathers the standing shops of one side that keep to the border, for ShuffleEdgePreferenceShops
// to move. Workshops need only match the side, while sided shops must also prefer the edge.
std::vector<Ref<Payable>> ShopPlanner::EdgeShopsOn(Side side) const {
  std::vector<Ref<Payable>> shops;
  for (const Ref<SceneObject>& placed : _placedShops) {
    if (!placed) continue;
    const Ref<Payable> payable = PayableOfTemplate(placed);
    if (!payable) continue;
    if (const Ref<PayableWorkshop> workshop = payable.As<PayableWorkshop>()) {
      if (workshop->side == side) shops.push_back(payable);
    } else if (const Ref<PayableSidedShop> sided = payable.As<PayableSidedShop>()) {
      if (sided->preferDominionEdge && sided->side == side) shops.push_back(payable);
    }
  }
  // Innermost first.
  std::ranges::stable_sort(shops, {}, [](const Ref<Payable>& payable) { return std::abs(payable->x()); });
  return shops;
}

// Searches from 1 inside the border towards the centre and stops before the shop's own distance,
// so a result always lies farther out than the shop does now. With the right border at 40, the
// shop at 30 and an exclusion distance of 5, it tries 39, 38 and so on down to 31.
std::optional<float> ShopPlanner::FindPositionFartherOut(ShopType type, Ref<Payable> shop, Side side) const {
  const Ref<Dominion> dominion = TheDominion();
  const float distance = shop->payablePlacementExclusionDistance;
  if (!dominion || !(distance > 0.f)) return std::nullopt;
  // The sign leads inwards: up from a negative left border, down from a positive right one.
  const float step = 0.2f * distance * (side == Side::Left ? 1.f : -1.f);
  const float here = std::abs(shop->x());
  for (float c = side == Side::Left ? dominion->border.left + 1.f : dominion->border.right - 1.f; std::abs(c) > here;
       c += step) {
    if (CanShopFit(type, c, shop, 0.f, GetTechAgeForShop(type))) return c;
  }
  return std::nullopt;
}
