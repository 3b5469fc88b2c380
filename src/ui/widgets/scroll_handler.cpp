/*
 * Passes on the chosen axis of each drag movement; the end of a drag reports its movement before
 * `onEndDrag`.
 */
#include "ui/widgets/scroll_handler.h"

ENUM_NAMES(ScrollHandler::ScrollType, Horizontal, Vertical);

REFLECT(ScrollHandler, CanvasEventHandler) { FIELD(scrollType); }

void ScrollHandler::OnDrag(const PointerEvent& pointer) {
  onDrag(scrollType == ScrollType::Horizontal ? pointer.delta.x : pointer.delta.y);
}

void ScrollHandler::OnEndDrag(const PointerEvent& pointer) {
  OnDrag(pointer);
  onEndDrag();
}
