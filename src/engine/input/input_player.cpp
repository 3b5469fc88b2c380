/*
 * Turns the state of a player's controllers into the state of numbered actions. Update clears
 * every action, adds up what each binding of the enabled maps gets from each controller, and only
 * then derives presses and releases from the sums. The getters read that result until the next
 * Update. It must run after the controllers have begun their frame.
 */
#include "engine/input/input_player.h"

#include "engine/input/input.h"
#include "engine/input/input_map.h"

namespace {

constexpr float StickDeadZone = 0.25f;
constexpr float HeldFrom = 0.5f;

// Gives each type a bit of its own, so several sources fit in one number: Keyboard 1, Mouse 2,
// Joystick 4, Custom 8.
unsigned BitOf(ControllerType type) { return 1u << ToBits(type); }

/// While a text field has the keyboard, only the keys that lead out of it still count as controls.
bool IsControl(KeyCode key) {
  return !Input::isTyping() || key == KeyCode::UpArrow || key == KeyCode::DownArrow || key == KeyCode::Return ||
         key == KeyCode::KeypadEnter;
}

bool IsPushing(const InputControls& controls, const Controller& controller) {
  const auto isHeld = [&](auto button) { return controller.GetButton(static_cast<int>(button)); };
  switch (controller.type) {
    case ControllerType::Keyboard:
      return std::ranges::any_of(controls.keys, [&](KeyCode key) { return isHeld(key) && IsControl(key); });
    case ControllerType::Joystick: return std::ranges::any_of(controls.padButtons, isHeld);
    case ControllerType::Custom: return std::ranges::any_of(controls.customButtons, isHeld);
    // Mouse buttons drive no actions, which is why Update looks at the mouse separately.
    case ControllerType::Mouse: return false;
  }
  return false;
}

float ValueOf(const InputBinding& binding, const Controller& controller) {
  // Pushing both ways at once cancels out to 0.
  float value = float(IsPushing(binding.positive, controller)) - float(IsPushing(binding.negative, controller));
  if (controller.type == ControllerType::Joystick) {
    for (const PadAxis axis : binding.padAxes) {
      const float tilt = controller.GetAxis(ToBits(axis));
      // The tilt is not rescaled past the dead zone: 0.25 adds nothing and 0.3 adds 0.3. Custom
      // axes below have no dead zone.
      if (std::abs(tilt) > StickDeadZone) value += tilt;
    }
  } else if (controller.type == ControllerType::Custom) {
    for (const int axis : binding.customAxes) value += controller.GetAxis(axis);
  }
  return value;
}

}  // namespace

void InputPlayer::Direction::Update(bool isHeld) {
  wasHeld = std::exchange(held, isHeld);
  if (!wentDown()) return;
  const double now = Time::realTimeAsDouble();
  // A second press cannot be the first half of another double press. Presses at 1.0, 1.2 and 1.4
  // seconds count as first, second and first again. The starting time of -1 keeps the very first
  // press from passing as a second.
  isSecondPress = !isSecondPress && now - lastPressTime <= static_cast<double>(DoublePressSeconds);
  lastPressTime = now;
}

const InputPlayer::ActionState& InputPlayer::StateOf(int action) const {
  // Actions that no binding has touched share this resting state, so asking for one adds nothing
  // to the map.
  static const ActionState atRest;
  const auto found = _actions.find(action);
  return found == _actions.end() ? atRest : found->second;
}

bool InputPlayer::GetButtonDoublePressDown(int action) const {
  // isSecondPress keeps its value until the next press, so it means something only together with
  // the press or release itself.
  return GetButtonDown(action) && StateOf(action).positive.isSecondPress;
}

bool InputPlayer::GetButtonSinglePressUp(int action) const {
  return GetButtonUp(action) && !StateOf(action).positive.isSecondPress;
}

bool InputPlayer::GetNegativeButtonDoublePressDown(int action) const {
  return GetNegativeButtonDown(action) && StateOf(action).negative.isSecondPress;
}

bool InputPlayer::GetAnyButtonDown() const {
  return std::ranges::any_of(_actions, [](const auto& action) { return action.second.positive.wentDown(); });
}

bool InputPlayer::IsCurrentInputSource(int action, ControllerType type) const {
  return (StateOf(action).sourceTypes & BitOf(type)) != 0;
}

bool InputPlayer::Owns(const Controller& controller) const { return std::ranges::count(_controllers, &controller) > 0; }

void InputPlayer::AddController(Controller& controller) {
  if (!Owns(controller)) _controllers.push_back(&controller);
}

void InputPlayer::RemoveController(const Controller& controller) {
  std::erase(_controllers, &controller);
  if (_lastActive == &controller) _lastActive = nullptr;
}

int InputPlayer::joystickCount() const {
  return static_cast<int>(std::ranges::count(_controllers, ControllerType::Joystick, &Controller::type));
}

Controller* InputPlayer::GetControllerWithTag(std::string_view tag) const {
  const auto found = std::ranges::find(_controllers, tag, &Controller::tag);
  return found == _controllers.end() ? nullptr : *found;
}

void InputPlayer::SetMapsEnabled(bool enabled, std::string_view category) {
  // Erasing first keeps a category in the list at most once, so one call to enable it is enough
  // after several to disable it.
  std::erase(_disabledCategories, category);
  if (!enabled) _disabledCategories.emplace_back(category);
}

void InputPlayer::Apply(const InputBinding& binding) {
  ActionState& state = _actions[binding.action];
  for (const Controller* controller : _controllers) {
    const float value = ValueOf(binding, *controller);
    // A controller at rest must not count as a source or become the last active one.
    if (value == 0.f) continue;
    // The sum is clamped after each controller, so their order can matter: 1, 1 and -1 give 1, 1
    // and then 0.
    state.value = Mathf::Clamp(state.value + value, -1.f, 1.f);
    state.sourceTypes |= BitOf(controller->type);
    _lastActive = controller;
  }
}

void InputPlayer::Update(const std::vector<Ref<InputMap>>& maps) {
  const Controller& mouse = Input::mouse();
  // Stands before the bindings, so a controller that pushes an action in the same frame takes
  // precedence over the mouse.
  if (Owns(mouse) && (Input::mouseMoved() || mouse.GetAnyButtonDown())) _lastActive = &mouse;

  // Every action is cleared, including those of maps now disabled, so that a held action is
  // released when its map is switched off.
  for (auto& [action, state] : _actions) {
    state.value = 0.f;
    state.sourceTypes = 0;
  }
  for (const Ref<InputMap>& map : maps) {
    if (!std::ranges::count(map->players, id) || std::ranges::count(_disabledCategories, map->category)) continue;
    for (const InputBinding& binding : map->bindings) Apply(binding);
  }
  // Waits until all maps are applied, because several bindings can feed one action. A value of 0.3
  // adds to timeActive but is not held, and neither is exactly 0.5.
  for (auto& [action, state] : _actions) {
    state.timeActive = state.value != 0.f ? state.timeActive + Time::realDeltaTime() : 0.f;
    state.positive.Update(state.value > HeldFrom);
    state.negative.Update(state.value < -HeldFrom);
  }
}
