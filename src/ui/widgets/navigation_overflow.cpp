#include "ui/widgets/navigation_overflow.h"

REFLECT(NavigationOverflow, CanvasEventHandler) {}

Ref<Selectable> NavigationOverflow::GetNavigationTarget(Ref<Selectable> start, MoveDirection direction) {
  OrderedSet<Ref<Selectable>> visited{start};
  for (Ref<Selectable> next = start->navigation.LinkTo(direction); next && visited.insert(next);) {
    if (next->isUsable()) return next;
    next = next->navigation.LinkTo(direction);
  }
  return nullptr;
}

void NavigationOverflow::OnMove(MoveDirection direction) {
  if (const Ref<Selectable> target = GetNavigationTarget(GetComponent<Selectable>(), direction)) target->Select();
}
