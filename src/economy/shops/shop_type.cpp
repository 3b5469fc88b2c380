/*
 * Registers the names of both shop enums and the fields of the saved queue entry, so that the
 * reflection code can handle them.
 */
#include "economy/shops/shop_type.h"

#include "engine/fields/reflect.h"

ENUM_NAMES(ShopType, Bow, Hammer, Scythe, WorkshopLeft, Pike_OLDHANDLE, Forge, WorkshopRight, NinjaLeft, NinjaRight,
           PikeLeft, PikeRight, ChangeRuler, ShieldShopLeft, ShieldShopRight, ChangeItem, Total);
ENUM_NAMES(UnsidedShopType, Pike, Ninja, ChangeRuler, Workshop, ShieldShop, ChangeItem);

REFLECT(SerializableShopPlaceQueueData) {
  FIELD(shopType);
  FIELD(shopSide);
  FIELD(numitems);
}
