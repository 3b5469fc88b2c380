/*
 * Registers scattered object types and their ordered list for reflection.
 */
#include "world/biome/biome_object_types.h"

REFLECT(BiomeObjectType) { FIELD(name); }

REFLECT(BiomeObjectTypes, Asset) { FIELD(objectTypes); }
