#pragma once

#include "economy/shops/payable_shop.h"

/// A shop that exists once on each side of the campfire, and takes its kind from the side that it stands on.
class PayableSidedShop : public PayableShop {
 public:
  static bool IsShopSided(ShopType type) { return GetSidedShopSide(type).has_value(); }
  static ShopType GetSidedShopType(UnsidedShopType type, Side side);
  static Side ResolveSidedShops(Ref<SceneObject> shop);
  /// Gives the object the shop tag and the scene tag of that kind.
  static void TagAs(Ref<SceneObject> shop, ShopType type);

  void OverrideSide(Side newSide);
  void OnCreate() override;

  UnsidedShopType shopType = UnsidedShopType::Pike;
  bool preferDominionEdge = false;  ///< It stands near the border, and moves out with it.
  Side side = Side::Right;
  ShopType sidedShopType = ShopType::Total;
};
