/*
 * Registers the spawn states' names, which must match the enum's.
 */
#include "economy/merchant/merchant_spawn_state.h"

#include "engine/fields/reflect.h"

ENUM_NAMES(MerchantSpawnState, NotSpawned, Spawned, NoHouse, Despawned);
