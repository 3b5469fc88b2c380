/*
 * Registers the names of the hermit enums and the fields of HermitStatus for reflection.
 */
#include "economy/hermits/hermit_type.h"

#include "engine/fields/reflect.h"

ENUM_NAMES(HermitType, Horse, Horn, Ballista, Baker, Knight, Total);
ENUM_NAMES(HermitPosition, GemLocked, CoinLocked, Roaming, PickedUp, Stolen, Passenger);

REFLECT(HermitStatus) {
  FIELD(position);
  FIELD(player);
  FIELD(land);
}
