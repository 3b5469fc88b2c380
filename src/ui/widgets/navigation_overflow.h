#pragma once

#include "engine/canvas/selectable.h"

/// Lets a move from its control follow the explicit links on past controls that cannot be used.
class NavigationOverflow : public CanvasEventHandler {
 public:
  /// None when the links end, or come round, before a usable control.
  static Ref<Selectable> GetNavigationTarget(Ref<Selectable> start, MoveDirection direction);

  void OnMove(MoveDirection direction) override;
};
