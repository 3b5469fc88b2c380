/*
 * Turns device input into a PlayerInput and packs it into a bit mask for the network. Read samples
 * the devices, ToMask packs the result, and FromMask rebuilds it on the receiving peer, where
 * RecvInput drives a unit with it. The analogue axis is reduced to -1, 0 or 1 at the start, so the
 * trip loses nothing.
 */
#include "monarch/player_input.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "services/input/input_action_ids.h"

namespace {

/// Tilting a phone this far forward urges the steed on.
constexpr float SprintTilt = -0.15f;

// FromMask and ToMask both walk this table, so a button added here travels both ways. Direction is
// handled apart, having three values.
constexpr std::array<std::pair<InputTunnelMask, bool PlayerInput::*>, 7> Buttons{{
    {InputTunnelMask::StartSprint, &PlayerInput::startSprint},
    {InputTunnelMask::StopSprint, &PlayerInput::stopSprint},
    {InputTunnelMask::SprintKeyPressed, &PlayerInput::sprintKeyPressed},
    {InputTunnelMask::SprintKeyDoubleTap, &PlayerInput::sprintKeyDoubleTap},
    {InputTunnelMask::ActionKey, &PlayerInput::payKey},
    {InputTunnelMask::ActionKeyDown, &PlayerInput::payKeyDown},
    {InputTunnelMask::UsingTouch, &PlayerInput::usingTouch},
}};

}  // namespace

PlayerInput PlayerInput::Read(InputPlayer& input) {
  using namespace InputActionIds;
  // Rounding makes a dead zone: an axis at 0.4 gives 0, at 0.6 gives 1.
  return {
      .direction = Mathf::RoundToInt(input.GetAxis(Horizontal)),
      .startSprint = input.GetButton(Gallop) || input.GetButtonDoublePressDown(Horizontal) ||
                     input.GetNegativeButtonDoublePressDown(Horizontal) || input.GetAxis(AccelerationZ) < SprintTilt,
      .stopSprint = input.GetButtonSinglePressUp(Gallop),
      .sprintKeyPressed = input.GetButtonDown(Gallop),
      .sprintKeyDoubleTap = input.GetButtonDoublePressDown(Gallop),
      .payKey = input.GetButton(Pay),
      .payKeyDown = input.GetButtonDown(Pay),
      .usingTouch = input.GetButtonDown(Pay) && input.IsCurrentInputSource(Pay, ControllerType::Custom),
  };
}

PlayerInput PlayerInput::FromMask(InputTunnelMask mask) {
  PlayerInput input;
  // If both bits are set, Left wins.
  input.direction = HasFlag(mask, InputTunnelMask::Left) ? -1 : HasFlag(mask, InputTunnelMask::Right) ? 1 : 0;
  for (const auto& [bit, button] : Buttons) input.*button = HasFlag(mask, bit);
  return input;
}

InputTunnelMask PlayerInput::ToMask() const {
  InputTunnelMask mask{};
  // Riding left with startSprint and payKey held gives 1 + 4 + 64 = 69.
  if (direction != 0) mask |= direction < 0 ? InputTunnelMask::Left : InputTunnelMask::Right;
  for (const auto& [bit, button] : Buttons) {
    if (this->*button) mask |= bit;
  }
  return mask;
}
