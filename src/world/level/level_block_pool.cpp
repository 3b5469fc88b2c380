/*
 * Looks up a land's range; lands past the list's end share its last entry.
 */
#include "world/level/level_block_pool.h"

REFLECT(LevelBlockPool, Component) { FIELD(countPerLand); }

IntRange LevelBlockPool::CountFor(int land) const {
  return countPerLand.at(std::min(land, int(countPerLand.size()) - 1));
}
