/*
 * Lists the names of the key and pad enums and the fields of the binding types for the engine's
 * reflection macros. The lists repeat what the headers declare, so the two must be changed
 * together.
 */
#include "engine/input/input_map.h"

// KeyCode has gaps, such as Space at 44 and BackQuote at 53, so a place in this list is not the
// key's value.
ENUM_NAMES(KeyCode, None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, Alpha1, Alpha2,
           Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, Alpha0, Return, Escape, Backspace, Tab, Space,
           BackQuote, F1, Home, PageUp, Delete, End, PageDown, RightArrow, LeftArrow, DownArrow, UpArrow, KeypadEnter,
           LeftControl, LeftShift, LeftAlt, RightControl, RightShift, RightAlt);
ENUM_NAMES(PadButton, South, East, West, North, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
           Up, Down, Left, Right);
ENUM_NAMES(PadAxis, LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger);

REFLECT(InputControls) {
  FIELD(keys);
  FIELD(padButtons);
  FIELD(customButtons);
}

REFLECT(InputBinding) {
  FIELD(action);
  FIELD(positive);
  FIELD(negative);
  FIELD(padAxes);
  FIELD(customAxes);
}

REFLECT(InputMap, Asset) {
  FIELD(category);
  FIELD(players);
  FIELD(bindings);
}
