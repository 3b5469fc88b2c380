#pragma once

#include "engine/engine.h"

/// Fades and locks everything on and below its object together.
class CanvasGroup : public Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  /// Off lets the pointer through.
  bool blocksRaycasts = true;
  /// A panel: the arrow keys never lead into it or out of it, except by explicit links.
  bool confinesNavigation = false;
};
