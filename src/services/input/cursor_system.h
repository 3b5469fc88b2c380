#pragma once

#include "common/scene/singleton_component.h"

class InputPlayer;

/// Notes when a screen needs the pointer, for the platforms that otherwise hide it. A desktop always shows it.
class CursorSystem : public SingletonComponent<CursorSystem> {
 public:
  Ref<Component> resolveScreen;
  Ref<SceneObject> errorScreen;
  bool forceVisibleCursor = false;
  /// The player whose pointer it is, and where that pointer was last.
  const InputPlayer* _inputPlayer = nullptr;
  Vector3 lastMousePosition;

  void SetForceVisibleCursor(bool visible) { forceVisibleCursor = visible; }
};

/// Marks the object that carries the controller set-up of that console.
class NintendoSwitchControls : public Component {};
