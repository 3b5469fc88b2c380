#pragma once

#include "engine/canvas/canvas_event_handler.h"

/// Holds the one selection, and turns keys, pads, the mouse and touches into calls of CanvasEventHandlers.
class EventSystem : public Component {
 public:
  // The actions of the input maps that work the interface, for either player.
  int horizontalAction = 0;
  int verticalAction = 3;
  int submitAction = 4;
  int cancelAction = 6;

  /// The enabled one, if any.
  static Ref<EventSystem> current();

  Ref<SceneObject> currentSelected() const { return _selected; }
  void SetSelected(Ref<SceneObject> target);

  int activationOrder() const override { return deviceOrder; }
  void OnEnable() override;
  void OnDisable() override;

  /// Once a frame, ahead of the game's updates.
  void Process();

 private:
  void ProcessPointer();
  void Hover(Ref<SceneObject> target);
  void Press(const PointerEvent& pointer);
  void Drag(const PointerEvent& pointer);
  void Release(const PointerEvent& pointer);
  void ProcessNavigation();
  MoveDirection HeldDirection() const;

  Ref<SceneObject> _selected;
  Ref<SceneObject> _hovered;
  Ref<SceneObject> _pressed;
  Ref<SceneObject> _dragged;
  Vector2 _pointerPosition{0.f};
  Vector2 _pressPosition{0.f};
  MoveDirection _heldDirection = MoveDirection::None;
  float _nextRepeatTime = 0.f;
};
