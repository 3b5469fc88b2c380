/*
 * Registers the pool list of the asset for reflection.
 */
#include "world/biome/biome_object_pools.h"

#include "common/scene/pool.h"

REFLECT(BiomeObjectPools, Asset) { FIELD(biomeObjectPools); }
