#pragma once

#include "common/units/side.h"
#include "economy/payable.h"
#include "economy/shops/shop_type.h"
#include "saves/persistent.h"

class Animator;
class Droppable;
class WorkableBuilding;

struct PayableShopData {
  std::vector<PersistentLink> items;  ///< Without the empty slots, so a loaded rack has no gaps.
};

/// Sells tools: each payment hangs one on the rack, where it waits for a citizen to take up that profession. The host
/// makes the items and tells the client which slot each is in.
class PayableShop : public Payable, public Persistent::IBehaviour {
 public:
  using ShopType = ::ShopType;
  using UnsidedShopType = ::UnsidedShopType;

  /// The tag that the object of such a shop carries.
  static std::string_view GetShopTag(ShopType type);
  static std::optional<Side> GetSidedShopSide(ShopType type);

  /// On the host, this first frees the slots of items that were taken or knocked away.
  int GetItemCount();
  std::vector<Ref<Droppable>> GetItems();
  Ref<Droppable> CreateItem(bool blink);
  /// Hangs the item in the first free slot, if there is one.
  void AddItem(Ref<Droppable> item);
  void NotifyDroppableCollected(Ref<Droppable> item);
  void Resupply(int numItems);
  /// The stock that a moved shop gets back once it has been built.
  void ScheduleResupply(int numItems) { _numItemsToResupply = numItems; }
  void LimitNumberOfItems(int numOfItems);
  /// The shop is being taken down: its items fall or fade.
  void HandleTools();

  bool CanPay(Ref<Player> player) override;
  void Pay() override;

  void OnCreate() override;
  /// A shop that is not built by workers stocks up at once.
  void OnStart() override;
  void OnDestroy() override;
  SavedRecord RetrieveData() override;
  void ApplyData(const SavedRecord& record) override;
  void GetSerializationData() override;
  void DeserializeFromData() override;

  /// Raised on the host.
  Event<Ref<Droppable>> OnItemBought;

  Ref<Droppable> itemPrefab;
  int maxItems = 0;
  Vector2 itemPlacement{0.f};  ///< Of the first slot.
  float itemSpacing = 0.2f;
  bool verticalPlacement = false;
  bool shouldDropTools = false;
  Ref<Animator> payAnimator;

 private:
  Vector3 SlotPosition(int slot) const;
  bool HasLeftTheRack(Ref<Droppable> item) const;
  void SetSlot(int slot, Ref<Droppable> item);
  void CountPurchase() const;
  void OnConstructionComplete();

  void RecvItemRef(int netId, int slot);
  void RecvItemLimit(int limit) { _limitedNumItems = std::clamp(limit, 0, maxItems); }

  HostCall<int, uint8_t> _itemRefChangeIndex{this, &PayableShop::RecvItemRef};
  HostCall<int> _updateItemLimitIndex{this, &PayableShop::RecvItemLimit};

  std::vector<Ref<Droppable>> _items;  ///< By slot.
  Ref<WorkableBuilding> _workableBuilding;
  int _numItemsToResupply = 0;
  int _limitedNumItems = 0;
};
