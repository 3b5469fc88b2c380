/*
 * Registers the names of the deities and their statues' states.
 */
#include "economy/statues/deity.h"

#include "engine/fields/reflect.h"

ENUM_NAMES(Deity, Archer, Worker, Knight, Farmer, Time, Total);
ENUM_NAMES(DeityStatus, GemLocked, CoinLocked, Activated);
