/*
 * Registers the group's fields; the code that walks the canvases applies them.
 */
#include "engine/canvas/canvas_group.h"

REFLECT(CanvasGroup, Component) {
  FIELD(alpha);
  FIELD(interactable);
  FIELD(blocksRaycasts);
  FIELD(confinesNavigation);
}
