#pragma once

#include "engine/engine.h"
#include "engine/input/key_code.h"

/// The controls that push an action in one direction.
struct InputControls {
  std::vector<KeyCode> keys;
  std::vector<PadButton> padButtons;
  /// Buttons of the player's custom controller.
  std::vector<int> customButtons;
};

/// What drives one action. Every action is an axis, and counts as a held button while it is pushed past half way.
struct InputBinding {
  int action = 0;
  InputControls positive;
  InputControls negative;
  std::vector<PadAxis> padAxes;
  std::vector<int> customAxes;
};

/// A set of bindings that is switched on and off together. The game's maps are all those in content/Input.
class InputMap : public Asset {
 public:
  std::string category = "Default";
  /// The players who use it.
  std::vector<int> players = {0, 1};
  std::vector<InputBinding> bindings;
};
