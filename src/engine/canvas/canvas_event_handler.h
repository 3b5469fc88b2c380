#pragma once

#include "engine/engine.h"

enum class MoveDirection { Left, Up, Right, Down, None };

/// The mouse or a finger, in screen pixels.
struct PointerEvent {
  Vector2 position{0.f};
  /// Since the last frame.
  Vector2 delta{0.f};
};

/// A component that the event system tells what the player does to its object's rectangle.
class CanvasEventHandler : public Component {
 public:
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp() {}
  /// Pressed and released on this object, with no drag between.
  virtual void OnPointerClick() {}

  /// A drag goes to the nearest object, at or above the pressed one, that has a handler which takes it.
  virtual bool takesDrags() const { return false; }
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}

  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  // While selected.
  virtual void OnMove(MoveDirection) {}
  virtual void OnSubmit() {}
  virtual void OnCancel() {}
};
