/*
 * Selects the first usable control along the links in the direction of a move, and leaves the
 * selection alone if there is none.
 */
#include "ui/widgets/navigation_overflow.h"

REFLECT(NavigationOverflow, CanvasEventHandler) {}

Ref<Selectable> NavigationOverflow::GetNavigationTarget(Ref<Selectable> start, MoveDirection direction) {
  // Holds the start too, so links that lead back to it end the search.
  OrderedSet<Ref<Selectable>> visited{start};
  for (Ref<Selectable> next = GetNavDirTarget(start->navigation, direction); next && visited.insert(next);) {
    if (next->isUsable()) return next;
    next = GetNavDirTarget(next->navigation, direction);
  }
  return nullptr;
}

void NavigationOverflow::OnCreate() { selfSelectable = GetComponent<Selectable>(); }

void NavigationOverflow::OnMove(MoveDirection direction) {
  if (const Ref<Selectable> target = GetNavigationTarget(selfSelectable, direction)) target->Select();
}
