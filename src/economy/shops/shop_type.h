#pragma once

#include <cstdint>

/// The kinds of shop; an island has at most one of each. The numbers are in saves and on the wire.
enum class ShopType {
  Bow,
  Hammer,
  Scythe,
  WorkshopLeft,
  Pike_OLDHANDLE,  ///< Only in old saves, from before there was a pike shop on each side.
  Forge,
  WorkshopRight,
  NinjaLeft,
  NinjaRight,
  PikeLeft,
  PikeRight,
  ChangeRuler,
  ShieldShopLeft,
  ShieldShopRight,
  ChangeItem,
  Total
};

/// A kind of shop before its side of the campfire is known.
enum class UnsidedShopType { Pike, Ninja, ChangeRuler, Workshop, ShieldShop, ChangeItem };

/// The saved form of a shop that is waiting for room.
struct SerializableShopPlaceQueueData {
  ShopType shopType = ShopType::Bow;
  int16_t shopSide = 0;  ///< -1 left, 1 right, 0 either.
  int numitems = 0;
};
