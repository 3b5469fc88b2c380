/*
 * Registers three empty components, which carry neither data nor behaviour.
 */
#include "presentation/scenery/seasonal_decorations.h"

REFLECT(ChristmasPresent, Component) {}
REFLECT(ChristmasSleigh, Component) {}
REFLECT(ChristmasTree, Component) {}
