#pragma once

#include "economy/shops/shop_type.h"
#include "engine/engine.h"

/// Tells the shop planner which kind of shop its object is.
class ShopTag : public Component {
 public:
  /// A shop that exists on both sides learns its kind only once it stands somewhere.
  void OverrideTag(ShopType newType) { type = newType; }

  ShopType type = ShopType::Bow;
};
