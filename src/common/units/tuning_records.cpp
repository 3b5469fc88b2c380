/*
 * Lists the fields of two plain records for reflection.
 */
#include "common/units/tuning_records.h"

REFLECT(RandSpriteData) {
  FIELD(selectedSpriteId);
  FIELD(flip);
}

REFLECT(RandVersionLengthLimit) {
  FIELD(version);
  FIELD(limit);
}
