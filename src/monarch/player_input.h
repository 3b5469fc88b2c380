#pragma once

#include <cstdint>

#include "engine/core/flags.h"

class InputPlayer;

/// A frame's input as a client sends it to the host, while its monarch drives another unit.
enum class InputTunnelMask : int16_t {
  Left = 1,
  Right = 2,
  StartSprint = 4,
  StopSprint = 8,
  SprintKeyPressed = 16,
  SprintKeyDoubleTap = 32,
  ActionKey = 64,
  ActionKeyDown = 128,
  UsingTouch = 256,
};
FLAG_OPERATORS(InputTunnelMask);

/// What a player asks for in one frame, whatever the device.
struct PlayerInput {
  int direction = 0;
  bool startSprint = false;
  bool stopSprint = false;
  bool sprintKeyPressed = false;
  bool sprintKeyDoubleTap = false;
  bool payKey = false;
  bool payKeyDown = false;
  bool usingTouch = false;  ///< Known only in the frame of the press.

  static PlayerInput Read(InputPlayer& input);
  static PlayerInput FromMask(InputTunnelMask mask);
  InputTunnelMask ToMask() const;

  /// The monarch or a unit that it drives.
  template <class Unit>
  void Drive(Unit& unit) const {
    unit.UpdateActionState(direction, startSprint, stopSprint, sprintKeyPressed, sprintKeyDoubleTap);
    unit.UpdatePayState(payKey, payKeyDown, usingTouch);
  }
};
