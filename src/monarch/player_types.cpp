/*
 * Registers names for the ruler, payment and ground enumerations and the reflected lock states;
 * the lists repeat the enumerators by hand, so a new one must be added here as well.
 */
#include "monarch/player_types.h"

#include "engine/engine.h"

ENUM_NAMES(RulerModel, None, King, Queen, Prince, Princess, Hooded, Kageru, Osric, Varkon, Ysolde, Total);
ENUM_NAMES(RulerHat, Crown, Santa);
ENUM_NAMES(CrownType, Regular, Cursed);
ENUM_NAMES(LockState, Restricted, Locked, Unlocked);
ENUM_NAMES(PlayerActionState, Walk, Run, Stand, Eat, Spit, Rear, ManualAttack, Transformed, Immobile);
ENUM_NAMES(PlayerPayState, None, Holding, Transaction, Completed, StateKeyDown, StateKeyHoldDetected, StateKeyHold,
           Cancelling);
ENUM_NAMES(GroundType, Normal, Grass, Forest);

REFLECT(RulerStatus) { FIELD(lockState); }
REFLECT(ItemStatus) { FIELD(lockState); }
