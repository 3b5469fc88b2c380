/*
 * Ties the two values of Side to their names.
 */
#include "common/units/side.h"

ENUM_NAMES(Side, Left, Right);
