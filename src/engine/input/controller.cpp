/*
 * Keeps two copies of each button and axis: one that reports write to at any moment, and one that
 * the getters read. BeginFrame carries the first over into the second, so answers stay the same
 * between two calls of it. Indexes out of range are ignored on writing and read as at rest.
 */
#include "engine/input/controller.h"

#include <algorithm>
#include <utility>

Controller::Controller(ControllerType type, int id, std::string name, int buttonCount, int axisCount)
    : type(type), id(id), name(std::move(name)), _buttons(buttonCount), _axes(axisCount) {}

Controller::Button Controller::ButtonAt(int button) const {
  return button >= 0 && button < std::ssize(_buttons) ? _buttons[button] : Button{};
}

bool Controller::GetButton(int button) const { return ButtonAt(button).held; }

bool Controller::GetButtonDown(int button) const { return ButtonAt(button).held && !ButtonAt(button).wasHeld; }

bool Controller::GetButtonUp(int button) const { return !ButtonAt(button).held && ButtonAt(button).wasHeld; }

bool Controller::GetAnyButtonDown() const {
  return std::ranges::any_of(_buttons, [](const Button& button) { return button.held && !button.wasHeld; });
}

float Controller::GetAxis(int axis) const { return axis >= 0 && axis < std::ssize(_axes) ? _axes[axis].value : 0.f; }

void Controller::SetButtonValue(int button, bool held) {
  if (button < 0 || button >= std::ssize(_buttons)) return;
  Button& state = _buttons[button];
  // Remembers a press that is released before the next BeginFrame, when reported is already false
  // again. Repeated held reports set nothing new.
  if (held && !state.reported) state.tapped = true;
  state.reported = held;
}

void Controller::SetAxisValue(int axis, float value) {
  if (axis >= 0 && axis < std::ssize(_axes)) _axes[axis].reported = std::clamp(value, -1.f, 1.f);
}

void Controller::ReleaseAll() {
  for (Button& button : _buttons) button.reported = button.tapped = false;
  for (Axis& axis : _axes) axis.reported = 0.f;
}

void Controller::BeginFrame() {
  for (Button& button : _buttons) {
    button.wasHeld = button.held;
    // The exchange stands first because || would skip it while reported is true, and the leftover
    // tap would hold the button a frame after its release.
    button.held = std::exchange(button.tapped, false) || button.reported;
  }
  for (Axis& axis : _axes) axis.value = axis.reported;
}
