/*
 * Exposes the wanted object type as the component's one reflected field.
 */
#include "world/level/forced_scatter_object.h"

REFLECT(ForcedScatterObject, Component) { FIELD(biomeObjectType); }
