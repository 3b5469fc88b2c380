/*
 * Lists for reflection the three values that Foliage copies when it names a palette.
 */
#include "world/nature/foliage_palette.h"

REFLECT(FoliagePalette, Asset) {
  FIELD(baseColor);
  FIELD(deciduous);
  FIELD(seasonValues);
}
