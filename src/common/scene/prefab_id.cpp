/*
 * Registers the component and its number as a reflected field.
 */
#include "common/scene/prefab_id.h"

REFLECT(PrefabID, Component) { FIELD(prefabID); }
