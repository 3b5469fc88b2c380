#pragma once

#include "engine/canvas/selectable.h"

/// Lets a move from its control follow the explicit links on past controls that cannot be used.
class NavigationOverflow : public CanvasEventHandler {
 public:
  /// None when the links end, or come round, before a usable control.
  static Ref<Selectable> GetNavigationTarget(Ref<Selectable> start, MoveDirection direction);
  /// The link of a navigation in one of the four directions.
  static Ref<Selectable> GetNavDirTarget(const Navigation& nav, MoveDirection dir) { return nav.LinkTo(dir); }

  void OnCreate() override;
  void OnMove(MoveDirection direction) override;

 private:
  Ref<Selectable> selfSelectable;
};
