/*
 * Gives the names of the realm's enum values, in declaration order.
 */
#include "engine/engine.h"
#include "realm/season.h"
#include "realm/technology_age.h"

ENUM_NAMES(Season, Summer, Autumn, Winter, Spring);
ENUM_NAMES(DayPhase, Dawn, Day, Evening, Night);
ENUM_NAMES(TechnologyAge, None, Wood, Stone, Iron);
