/*
 * Registers the pointer component's fields, and a marker component that has none.
 */
#include "services/input/cursor_system.h"

REFLECT(CursorSystem, Component) {
  FIELD(resolveScreen);
  FIELD(errorScreen);
  FIELD(forceVisibleCursor);
}

REFLECT(NintendoSwitchControls, Component) {}
