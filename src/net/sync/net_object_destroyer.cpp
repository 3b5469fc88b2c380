/*
 * Enters NetObjectDestroyer in the reflection system, without listing any fields.
 */
#include "net/sync/net_object_destroyer.h"

REFLECT(NetObjectDestroyer, Component) {}
