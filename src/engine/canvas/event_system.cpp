/*
 * Turns the frame's input into calls of handlers, for the system that was enabled last. The
 * pointer is processed first and may move the selection, on which navigation then acts. Hover runs
 * ahead of Press, Drag and Release, because Press takes its target from the hovered object and
 * Release compares with it. Send delivers the calls, each under Guarded, and ignores an empty
 * target.
 */
#include "engine/canvas/event_system.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/selectable.h"
#include "engine/input/input.h"

REFLECT(CanvasEventHandler, Component) {}

REFLECT(EventSystem, Component) {
  FIELD(horizontalAction);
  FIELD(verticalAction);
  FIELD(submitAction);
  FIELD(cancelAction);
}

namespace {

constexpr float DragThresholdPixels = 10.f;
constexpr float RepeatDelay = 0.4f;
constexpr float RepeatInterval = 0.12f;

Ref<EventSystem> currentSystem;

template <class... Parameters, class... Args>
void Send(Ref<SceneObject> target, void (CanvasEventHandler::*event)(Parameters...), const Args&... args) {
  if (!target) return;
  for (const Ref<CanvasEventHandler>& handler : target->GetComponents<CanvasEventHandler>()) {
    // Checked for each handler in turn, as an earlier one may have disabled or destroyed it.
    if (handler && handler->isActiveAndEnabled()) Guarded(handler.get(), [&] { (*handler.*event)(args...); });
  }
}

Ref<SceneObject> DragTakerAbove(const SceneObject& pressed) {
  for (const Ref<CanvasEventHandler>& handler : pressed.GetComponentsInParent<CanvasEventHandler>()) {
    // Looks from the pressed object upwards, so a drag that begins on a button can go to an object
    // around it.
    if (handler->takesDrags()) return handler->object();
  }
  return nullptr;
}

bool EitherPlayer(bool (InputPlayer::*query)(int) const, int action) {
  return (Input::GetPlayer(0).*query)(action) || (Input::GetPlayer(1).*query)(action);
}

const FrameSystem canvasStep(FramePhase::Canvas, [] {
  if (currentSystem) currentSystem->Process();
});

}  // namespace

Ref<EventSystem> EventSystem::current() { return currentSystem; }

void EventSystem::OnEnable() { currentSystem = this; }

void EventSystem::OnDisable() {
  // If another system has been enabled since, it stays the current one.
  if (currentSystem == this) currentSystem = nullptr;
}

void EventSystem::SetSelected(Ref<SceneObject> target) {
  if (target == _selected) return;
  // The new selection is stored before either call, so a handler that asks for it in OnDeselect
  // gets the new one.
  Send(std::exchange(_selected, target), &CanvasEventHandler::OnDeselect);
  Send(target, &CanvasEventHandler::OnSelect);
}

void EventSystem::Process() {
  ProcessPointer();
  ProcessNavigation();
}

void EventSystem::ProcessPointer() {
  // The first finger alone counts, and the mouse is ignored while there is one.
  const Touch* finger = Input::touches().empty() ? nullptr : &Input::touches().front();
  const bool wentDown = finger ? finger->phase == TouchPhase::Began : Input::mouse().GetButtonDown(0);
  const bool wentUp = finger ? finger->phase >= TouchPhase::Ended : Input::mouse().GetButtonUp(0);
  // A mouse at rest is skipped, so it does not take the selection back from the arrow keys.
  if (!finger && !wentDown && !wentUp && !Input::mouseMoved()) return;

  const Vector2 position = finger ? finger->position : Input::mousePosition();
  const PointerEvent pointer{position, position - std::exchange(_pointerPosition, position)};
  Hover(Canvas::Raycast(position));
  if (wentDown) {
    Press(pointer);
  } else if (wentUp) {
    Release(pointer);
    // A lifted finger is over nothing any more. This has to follow Release, which needs the
    // hovered object to tell a click.
    if (finger) Hover(nullptr);
  } else if (_pressed) {
    Drag(pointer);
  }
}

void EventSystem::Hover(Ref<SceneObject> target) {
  if (target != _hovered) {
    Send(std::exchange(_hovered, target), &CanvasEventHandler::OnPointerExit);
    Send(target, &CanvasEventHandler::OnPointerEnter);
  }
  // The selection follows the pointer, so that only one control is ever lit.
  const Ref<Selectable> control = target ? target->GetComponent<Selectable>() : nullptr;
  // This runs even when the target is the same, so moving the mouse within a control selects it
  // again after the keys have led away.
  if (control && control->isUsable() && control->selectsOnHover() && !_pressed && !Input::isTyping()) control->Select();
}

void EventSystem::Press(const PointerEvent& pointer) {
  _pressed = _hovered;
  _pressPosition = pointer.position;
  Send(_pressed, &CanvasEventHandler::OnPointerDown, pointer);
}

void EventSystem::Drag(const PointerEvent& pointer) {
  if (_dragged) return Send(_dragged, &CanvasEventHandler::OnDrag, pointer);
  // Measured from the press, not from the last frame: a move from 100, 100 to 106, 107 is 9.2
  // pixels and still no drag.
  if (glm::distance(pointer.position, _pressPosition) < DragThresholdPixels) return;
  // If nothing takes the drag this stays null, and letting go over the pressed object is still a
  // click.
  _dragged = DragTakerAbove(*_pressed);
  Send(_dragged, &CanvasEventHandler::OnBeginDrag, pointer);
}

void EventSystem::Release(const PointerEvent& pointer) {
  // Cleared before the calls, so that handlers already find the system with nothing pressed.
  const Ref<SceneObject> pressed = std::exchange(_pressed, nullptr);
  Send(pressed, &CanvasEventHandler::OnPointerUp);
  if (_dragged) {
    Send(std::exchange(_dragged, nullptr), &CanvasEventHandler::OnEndDrag, pointer);
  } else if (pressed == _hovered) {
    // A press and release over empty space also gets here, with both null, and Send drops it.
    Send(pressed, &CanvasEventHandler::OnPointerClick);
  }
}

// Gives one direction at a time: vertical wins over horizontal, so up and right together move up.
MoveDirection EventSystem::HeldDirection() const {
  if (EitherPlayer(&InputPlayer::GetButton, verticalAction)) return MoveDirection::Up;
  if (EitherPlayer(&InputPlayer::GetNegativeButton, verticalAction)) return MoveDirection::Down;
  if (EitherPlayer(&InputPlayer::GetButton, horizontalAction)) return MoveDirection::Right;
  if (EitherPlayer(&InputPlayer::GetNegativeButton, horizontalAction)) return MoveDirection::Left;
  return MoveDirection::None;
}

void EventSystem::ProcessNavigation() {
  const MoveDirection direction = HeldDirection();
  // Recorded even without a selection, so that a key already down is not new when one appears.
  // Going straight from left to up does count as new.
  const bool isNew = std::exchange(_heldDirection, direction) != direction;
  if (!_selected || !_selected->activeInHierarchy()) {
    // A direction that was held before there was a selection, such as that of a riding monarch, moves nothing.
    _nextRepeatTime = Mathf::Infinity;
    return;
  }

  if (direction != MoveDirection::None && (isNew || Time::realTime() >= _nextRepeatTime)) {
    // A key held from 0 s moves at once, then at about 0.4, 0.52 and 0.64 s, each at the first
    // frame past its time.
    _nextRepeatTime = Time::realTime() + (isNew ? RepeatDelay : RepeatInterval);
    Send(_selected, &CanvasEventHandler::OnMove, direction);
  }
  // The selection is read afresh, so a submit in the same frame goes to whatever OnMove has just
  // selected. Submit wins over cancel.
  if (EitherPlayer(&InputPlayer::GetButtonDown, submitAction)) {
    Send(_selected, &CanvasEventHandler::OnSubmit);
  } else if (EitherPlayer(&InputPlayer::GetButtonDown, cancelAction)) {
    Send(_selected, &CanvasEventHandler::OnCancel);
  }
}
