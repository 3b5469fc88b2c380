// A shop's rack: each payment hangs one tool on it, and a citizen who takes the tool takes up its profession.
#include "economy/shops/payable_shop.h"

#include "buildings/castle/campfire.h"
#include "buildings/construction/workable_building.h"
#include "common/scene/managers.h"
#include "common/scene/pool.h"
#include "economy/shops/payable_sided_shop.h"
#include "economy/shops/shop_planner.h"
#include "economy/shops/shop_tag.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "monarch/player.h"
#include "net/bad_message.h"
#include "net/network_big_boss.h"
#include "net/network_postbox.h"
#include "net/sync/position_sync.h"
#include "platform/stats/stats.h"
#include "presentation/sprites/sprite_renderer_fx.h"
#include "realm/dominion.h"
#include "units/droppables/droppable.h"

// Runs a rack of slots in which an empty slot is a null reference. A payment passes CanPay, then
// Pay creates an item and AddItem hangs it in the first free slot. On the host such changes go
// through SetSlot, which also passes them to a client that has caught up, while RecvItemRef and
// DeserializeFromData fill the client's rack from net ids. GetItemCount doubles as the host's
// clean-up, so it has to run before a free slot is looked for. A sided shop settles its kind from
// its position first and only then runs the shared setup that registers it with the planner.
REFLECT(PayableShopData) { FIELD(items); }

REFLECT(PayableShop, Payable) {
  FIELD(itemPrefab);
  FIELD(itemPlacement);
  FIELD(itemSpacing);
  FIELD(verticalPlacement);
  FIELD(maxItems);
  FIELD(payAnimator);
  FIELD(shouldDropTools);
}

REFLECT(PayableSidedShop, PayableShop) {
  FIELD(side);
  FIELD(shopType);
  FIELD(preferDominionEdge);
}

namespace {

/// How far an item may wander from the shop's x before its slot counts as free.
constexpr float RackReach = 3.f;
constexpr float BlinkAlpha = 0.6f;
constexpr float FadeBeforeRemoval = 0.5f;

}  // namespace

// CountPurchase compares the object's tag with these same literals, so a string changed here alone
// would silently stop that shop's purchases from being counted. The word order is not uniform:
// WorkshopLeft gives "LeftWorkshop", but NinjaLeft gives "ShopNinjaLeft".
std::string_view PayableShop::GetShopTag(ShopType type) {
  switch (type) {
    case ShopType::Bow: return "ShopBow";
    case ShopType::Hammer: return "ShopHammer";
    case ShopType::Scythe: return "ShopScythe";
    case ShopType::WorkshopLeft: return "LeftWorkshop";
    case ShopType::Forge: return "ShopForge";
    case ShopType::WorkshopRight: return "RightWorkshop";
    case ShopType::NinjaLeft: return "ShopNinjaLeft";
    case ShopType::NinjaRight: return "ShopNinjaRight";
    case ShopType::PikeLeft: return "ShopPikeLeft";
    case ShopType::PikeRight: return "ShopPikeRight";
    case ShopType::ChangeRuler: return "ShopChangeRuler";
    case ShopType::ShieldShopLeft: return "LeftShieldShop";
    case ShopType::ShieldShopRight: return "RightShieldShop";
    case ShopType::ChangeItem: return "ChangeItemShop";
    default: Log::Error("Didn't recognize shop type '{0}'", type); return "";
  }
}

// An empty result means that the kind has no side, and IsShopSided relies on exactly that. A new
// sided kind has to be listed here as well as in GetSidedShopType.
std::optional<Side> PayableShop::GetSidedShopSide(ShopType type) {
  switch (type) {
    case ShopType::WorkshopLeft:
    case ShopType::NinjaLeft:
    case ShopType::PikeLeft:
    case ShopType::ShieldShopLeft: return Side::Left;
    case ShopType::WorkshopRight:
    case ShopType::NinjaRight:
    case ShopType::PikeRight:
    case ShopType::ShieldShopRight: return Side::Right;
    default: return std::nullopt;
  }
}

// Lifecycle

void PayableShop::OnCreate() {
  Payable::OnCreate();
  // A negative count has to go before the resize, because the cast to size_t would turn -1 into an
  // enormous size.
  if (maxItems < 0) maxItems = 0;
  if (std::ssize(_items) != maxItems) _items.resize(size_t(maxItems));
  _limitedNumItems = maxItems;
  _workableBuilding = GetComponent<WorkableBuilding>();
  if (_workableBuilding)
    _workableBuilding->OnConstructionComplete.Subscribe(this, &PayableShop::OnConstructionComplete);
  if (const Ref<Managers> managers = Managers::Inst(); managers && managers->shopPlanner) {
    managers->shopPlanner->AddShop(object());
  }
}

void PayableShop::OnStart() {
  Payable::OnStart();
  // Without a construction site nothing would ever hand over the stock that a moved shop keeps.
  if (!_workableBuilding && _numItemsToResupply > 0) OnConstructionComplete();
}

void PayableShop::OnDestroy() {
  if (_workableBuilding)
    _workableBuilding->OnConstructionComplete.Unsubscribe(this, &PayableShop::OnConstructionComplete);
  if (const Ref<Managers> managers = Managers::Inst(); managers && managers->shopPlanner) {
    managers->shopPlanner->RemoveShop(object());
  }
}

void PayableShop::OnConstructionComplete() {
  Resupply(_numItemsToResupply);
  // Clearing the count keeps a second completion from handing out the same stock again.
  _numItemsToResupply = 0;
}

// Paying

bool PayableShop::CanPay(Ref<Player> player) {
  if (!enabled() || !Payable::CanPay(player)) return false;
  if (_workableBuilding && _workableBuilding->underConstruction()) return false;
  // The lower of the two limits decides. With maxItems 4 and a limit of 2, a rack that holds 2
  // items refuses payment, and it accepts again once one of them is taken.
  return GetItemCount() < std::min(_limitedNumItems, maxItems);
}

void PayableShop::Pay() {
  if (payAnimator) payAnimator->SetTrigger("OnBuy");
  // This stands ahead of the authority check, so a peer without world authority that runs Pay
  // counts the purchase too, although it makes no item.
  CountPurchase();
  if (!NetworkBigBoss::HasWorldAuth()) return;
  // Called for its side effect: an item that was picked up may still be referenced by its slot,
  // and AddItem takes only null slots as free.
  GetItemCount();
  const Ref<Droppable> item = CreateItem(true);
  if (!item) return;
  AddItem(item);
  OnItemBought(item);
}

void PayableShop::CountPurchase() const {
  const Ref<Managers> managers = Managers::Inst();
  if (!managers || !managers->stats) return;
  if (CompareTag("ShopBow")) {
    managers->stats->Increment(Stat::BowsBought);
  } else if (CompareTag("ShopHammer")) {
    managers->stats->Increment(Stat::HammersBought);
  } else if (CompareTag("LeftShieldShop") || CompareTag("RightShieldShop")) {
    managers->stats->Increment(Stat::NpcShieldsBought);
  } else if (CompareTag("ShopForge")) {
    CountForPayer(Stat::P1_PaidForSword, Stat::P2_PaidForSword);
  } else if (CompareTag("ShopScythe")) {
    CountForPayer(Stat::P1_PaidForScythe, Stat::P2_PaidForScythe);
  }
}

// The rack

Ref<Droppable> PayableShop::CreateItem(bool blink) {
  if (!itemPrefab) {
    Log::Error("{0} has no item to sell", name());
    return nullptr;
  }
  const Ref<Droppable> item = Pool::Spawn(itemPrefab, position(), 0.f, parent());
  if (!item) return nullptr;
  item->dropper = object();
  // A kinematic body stays where the slot puts it instead of falling. HandleTools later reads the
  // same flag to tell hanging items from loose ones.
  if (const Ref<Rigidbody> body = item->GetComponent<Rigidbody>()) body->setKinematic(true);
  if (blink) {
    const Color white = Color::white.WithAlpha(BlinkAlpha);
    if (const Ref<SpriteRendererFX> look = item->GetComponent<SpriteRendererFX>()) look->BlinkOverlay(white);
    if (NetworkBigBoss::IsOnline()) item->SendBlinkRequest(white);
  }
  return item;
}

// The horizontal offset is multiplied by the shop's x scale, so a mirrored shop mirrors its rack;
// the height is not scaled. With itemPlacement.x 0.5, spacing 0.2 and scale -1, slot 2 hangs at x
// - 0.9. The small z step gives each slot its own depth: slot 0 lies at z - 0.01 and slot 2 at z -
// 0.008.
Vector3 PayableShop::SlotPosition(int slot) const {
  const float along = verticalPlacement ? 0.f : itemSpacing * float(slot);
  const float up = verticalPlacement ? itemSpacing * float(slot) : 0.f;
  return {x() + (itemPlacement.x + along) * localScale().x, y() + itemPlacement.y + up,
          z() + 0.001f * float(slot) - 0.01f};
}

// The local slot changes on any peer, but only the host with a caught-up client sends it on. An
// empty slot travels as -1, which RecvItemRef turns back into null. The slot must lie within the
// rack, as it is not checked here.
void PayableShop::SetSlot(int slot, Ref<Droppable> item) {
  _items[size_t(slot)] = item;
  if (!NetworkBigBoss::HasWorldAuth() || !NetworkBigBoss::HasClientCaughtUp()) return;
  const int netId = item ? NetworkPostbox::GetNetID(item->object(), CRPCType::Dynamic) : -1;
  _itemRefChangeIndex.Send(netId, uint8_t(slot));
}

void PayableShop::AddItem(Ref<Droppable> item) {
  if (!item) return;
  const auto free = std::ranges::find_if(_items, [](const Ref<Droppable>& held) { return !held; });
  // With a full rack the item is left untouched: it is not moved, gets no parent shop and enters
  // no slot.
  if (free == _items.end()) return;
  const int slot = int(free - _items.begin());
  item->setPosition(SlotPosition(slot));
  item->parentShopRef = this;
  if (const Ref<PositionSync> sync = item->GetComponent<PositionSync>()) sync->SendFullPos();
  SetSlot(slot, item);
}

// Only the horizontal distance counts, and the reach itself is still inside: for a shop at x 10,
// an item at 13 remains on the rack and one at 13.5 has left it. The null test comes first because
// the later ones use the item.
bool PayableShop::HasLeftTheRack(Ref<Droppable> item) const {
  return !item || item->pickedUp() || !item->activeInHierarchy() || std::abs(item->x() - x()) > RackReach;
}

int PayableShop::GetItemCount() {
  const bool host = NetworkBigBoss::HasWorldAuth();
  int count = 0;
  for (int slot = 0; slot < std::ssize(_items); ++slot) {
    const Ref<Droppable>& item = _items[size_t(slot)];
    // A slot that was never filled is skipped, while one whose item has since died still counts as
    // set. The host therefore clears the latter below and tells the client.
    if (!item.wasSet()) continue;
    if (host && HasLeftTheRack(item)) {
      // The item may belong to another shop by now, so the link is cut only while it still points
      // here.
      if (item && item->parentShopRef == this) item->parentShopRef = nullptr;
      // The client's rack must be told too, or its shop would stay full.
      SetSlot(slot, nullptr);
      continue;
    }
    if (item) ++count;
  }
  return count;
}

std::vector<Ref<Droppable>> PayableShop::GetItems() {
  GetItemCount();
  std::vector<Ref<Droppable>> items;
  for (const Ref<Droppable>& item : _items) {
    if (item) items.push_back(item);
  }
  return items;
}

void PayableShop::NotifyDroppableCollected(Ref<Droppable> item) {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  for (int slot = 0; slot < std::ssize(_items); ++slot) {
    if (_items[size_t(slot)] == item) SetSlot(slot, nullptr);
  }
}

void PayableShop::Resupply(int numItems) {
  if (!NetworkBigBoss::HasWorldAuth()) return;
  for (int made = 0; made < numItems; ++made) {
    // Counted afresh on each pass, so the loop stops at a full rack: asked for 3 with 2 of 4 slots
    // taken, it adds 2. The bound is maxItems, not the lower limit that CanPay applies.
    if (GetItemCount() >= maxItems) return;
    AddItem(CreateItem(true));
  }
}

void PayableShop::LimitNumberOfItems(int numOfItems) {
  if (numOfItems < 0 || numOfItems > maxItems) {
    Log::Error("The limit on the number of items must be in the [0, {0}] range, but got {1}. Clamped to range.",
               maxItems, numOfItems);
  }
  _limitedNumItems = std::clamp(numOfItems, 0, maxItems);
  // The number goes out as it was given, and RecvItemLimit clamps it against the receiver's own
  // maxItems.
  if (NetworkBigBoss::HasWorldAuth()) _updateItemLimitIndex.Send(numOfItems);
}

void PayableShop::HandleTools() {
  const bool host = NetworkBigBoss::HasWorldAuth();
  for (const Ref<Droppable>& item : _items) {
    if (!item) continue;
    if (shouldDropTools) {
      const Ref<Rigidbody> body = item->GetComponent<Rigidbody>();
      // A body that is no longer kinematic is already loose, and must not be given a new spin.
      if (!body || !body->isKinematic()) continue;
      body->setKinematic(false);
      const float spin = Random::Range(100.f, 200.f);
      const bool clockwise = Random::Value() < 0.5f;
      body->setAngularVelocity(clockwise ? -spin : spin);
    } else if (host) {
      item->Fade(FadeBeforeRemoval);
      // The delay equals the fade time, so the item is removed when it has faded out.
      Pool::DespawnOrDestroy(item->object(), FadeBeforeRemoval);
    }
  }
}

// Peers

void PayableShop::RecvItemRef(int netId, int slot) {
  // The slot arrives as an unsigned byte and cannot be negative, so only the upper bound needs a
  // check before indexing.
  if (slot >= std::ssize(_items)) throw BadMessage(Format("The shop has no slot {0}", slot));
  _items[size_t(slot)] = netId < 0 ? nullptr : NetworkPostbox::GetComponentFromID<Droppable>(netId);
}

// Writes one id per slot, -1 for an empty one, and then the limit. No slot count is sent, so both
// peers need the same rack size, and DeserializeFromData must read in this same order.
void PayableShop::GetSerializationData() {
  for (const Ref<Droppable>& item : _items) {
    ByteBuffer::Write(item ? NetworkPostbox::GetNetID(item->object(), CRPCType::Dynamic) : -1);
  }
  ByteBuffer::Write(_limitedNumItems);
}

void PayableShop::DeserializeFromData() {
  // Everything is read into locals first, so the rack and its limit change only after the whole
  // message has been read.
  std::vector<Ref<Droppable>> items(_items.size());
  for (Ref<Droppable>& item : items) {
    int netId = -1;
    ByteBuffer::ReadInto(netId);
    if (netId >= 0) item = NetworkPostbox::GetComponentFromID<Droppable>(netId);
  }
  int limit = 0;
  ByteBuffer::ReadInto(limit);
  _items = std::move(items);
  _limitedNumItems = std::clamp(limit, 0, maxItems);
}

// Saving

SavedRecord PayableShop::RetrieveData() {
  PayableShopData data;
  for (const Ref<Droppable>& item : _items) {
    if (item && item->activeInHierarchy()) data.items.emplace_back(item);
  }
  return data;
}

void PayableShop::ApplyData(const SavedRecord& record) {
  for (const PersistentLink& link : record.As<PayableShopData>().items) {
    const Ref<Droppable> item = link.GetComponent<Droppable>();
    if (!item) {
      Log::Warning("Failed to load persistent reference to shop item, ignoring...");
      continue;
    }
    AddItem(item);
    if (const Ref<Rigidbody> body = item->GetComponent<Rigidbody>()) body->setKinematic(true);
  }
}

// A shop on each side

ShopType PayableSidedShop::GetSidedShopType(UnsidedShopType type, Side side) {
  const bool left = side == Side::Left;
  switch (type) {
    case UnsidedShopType::Pike: return left ? ShopType::PikeLeft : ShopType::PikeRight;
    case UnsidedShopType::Ninja: return left ? ShopType::NinjaLeft : ShopType::NinjaRight;
    case UnsidedShopType::Workshop: return left ? ShopType::WorkshopLeft : ShopType::WorkshopRight;
    case UnsidedShopType::ShieldShop: return left ? ShopType::ShieldShopLeft : ShopType::ShieldShopRight;
    case UnsidedShopType::ChangeRuler: return ShopType::ChangeRuler;
    case UnsidedShopType::ChangeItem: return ShopType::ChangeItem;
  }
  Log::Error("Shop type '{0}' is not sided, cannot return a sided version!", type);
  // Total stands for "no such kind", and OverrideSide then leaves the tags alone.
  return ShopType::Total;
}

// Without a campfire, both by way of the dominion and by tag, the dividing line is x = 0. A shop
// exactly on the line counts as right: with the fire at 5, a shop at 4.9 is left and one at 5 is
// right.
Side PayableSidedShop::ResolveSidedShops(Ref<SceneObject> shop) {
  float campfire = 0.f;
  const Ref<Managers> managers = Managers::Inst();
  if (managers && managers->dominion && managers->dominion->campfire()) {
    campfire = managers->dominion->campfire()->x();
  } else if (const Ref<SceneObject> found = Scenes::FindWithTag("Campfire")) {
    campfire = found->x();
  }
  return shop->x() < campfire ? Side::Left : Side::Right;
}

void PayableSidedShop::TagAs(Ref<SceneObject> shop, ShopType type) {
  if (const Ref<ShopTag> tag = shop->GetComponent<ShopTag>()) tag->OverrideTag(type);
  shop->setTag(GetShopTag(type));
}

void PayableSidedShop::OverrideSide(Side newSide) {
  side = newSide;
  sidedShopType = GetSidedShopType(shopType, side);
  if (sidedShopType != ShopType::Total) TagAs(object(), sidedShopType);
}

void PayableSidedShop::OnCreate() {
  // The side has to be settled first, because the base method hands the object to the planner,
  // which files it under the type in its ShopTag.
  OverrideSide(ResolveSidedShops(object()));
  PayableShop::OnCreate();
}
