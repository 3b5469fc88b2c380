/*
 * Registers a component that has no fields or behaviour of its own.
 */
#include "world/props/seasonal_sprite.h"

REFLECT(SeasonalSprite, Component) {}
