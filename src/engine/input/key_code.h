#pragma once

/// A key by its place on the keyboard, so that WASD is the same cluster on every layout. The values are the USB usage
/// ids of the keys.
enum class KeyCode {
  // clang-format off
  None = 0,
  A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha1 = 30, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, Alpha0,
  Return = 40, Escape, Backspace, Tab, Space,
  BackQuote = 53,
  F1 = 58,
  Home = 74, PageUp, Delete, End, PageDown, RightArrow, LeftArrow, DownArrow, UpArrow,
  KeypadEnter = 88,
  LeftControl = 224, LeftShift, LeftAlt,
  RightControl = 228, RightShift, RightAlt,
  // clang-format on
};

constexpr int KeyCount = 256;

/// The buttons of a pad, the face buttons named by where they sit.
enum class PadButton {
  South,
  East,
  West,
  North,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  Up,
  Down,
  Left,
  Right,
};

constexpr int PadButtonCount = 15;

/// The axes of a pad. Sticks run from -1 to 1 with right and up positive; triggers from 0 to 1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

constexpr int PadAxisCount = 6;
