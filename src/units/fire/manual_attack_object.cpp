/*
 * Names the types for reflection and hands a finished object to the pool.
 */
#include "units/fire/manual_attack_object.h"

#include "common/scene/pool.h"

ENUM_NAMES(ManualAttackObject::Type, Fire, Barrier, Trap);
REFLECT(ManualAttackObject, Component) { FIELD(type); }

void ManualAttackObject::DespawnImmediately() { Pool::DespawnOrDestroy(object()); }
