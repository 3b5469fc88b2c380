/*
 * Reads SDL's event queue and hands each event to Input::Feed, to a pad's Controller or to
 * Application. Pump starts the devices on its first call with a window on screen, then empties the
 * queue. Pads that are open are kept in openPads, which ties SDL's device to the engine's
 * Controller from AddPad to RemovePad. Coordinates and axes are turned here to the engine's sense,
 * in which up is positive.
 */
#include "engine/input/system_events.h"

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/render/window.h"

namespace {

struct OpenPad {
  SDL_GameController* device;
  Controller* controller;
};

// Keyed by instance id, which stays with a pad while it is connected. A device index, as the added
// event carries, can shift when other pads come and go.
std::map<SDL_JoystickID, OpenPad> openPads;

bool HasWindow() { return Window::IsOpen() && !Window::IsOffScreen(); }

/// The game tells the families of pads apart by these words. A pad of no family is most likely laid out like the first.
const char* FamilyOf(SDL_GameController* device) {
  switch (SDL_GameControllerGetType(device)) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return "Sony";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return "Nintendo";
    default: return "XInput";
  }
}

void AddPad(int deviceIndex) {
  // A pad that is announced twice must not become two controllers.
  if (openPads.contains(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
  SDL_GameController* device = SDL_GameControllerOpen(deviceIndex);
  if (!device) {
    Log::Warning("Cannot open a pad: {0}", SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  Controller& pad = Input::Feed::ConnectPad(
      Format("{0} pad", FamilyOf(device)),
      Format("{0:X4}:{1:X4}", SDL_GameControllerGetVendor(device), SDL_GameControllerGetProduct(device)));
  // SDL may know no name. The pad then keeps the one that ConnectPad gave it, such as "Sony pad".
  if (const char* name = SDL_GameControllerName(device)) pad.hardwareName = name;
  pad.hardwareIdentifier = std::to_string(id);
  openPads[id] = {device, &pad};
}

void RemovePad(SDL_JoystickID id) {
  // Takes the entry out of the map but keeps it alive in the handle for the two calls below. A pad
  // that could not be opened has no entry.
  const auto pad = openPads.extract(id);
  if (!pad) return;
  // Listeners are told while the SDL device is still open, and it is closed after that.
  Input::Feed::DisconnectPad(*pad.mapped().controller);
  SDL_GameControllerClose(pad.mapped().device);
}

void HandlePadButton(const SDL_ControllerButtonEvent& event) {
  const auto pad = openPads.find(event.which);
  // PadButton follows the order of SDL's own buttons, so the number passes straight through.
  // Buttons that SDL numbers from 15 up are dropped by SetButtonValue.
  if (pad != openPads.end()) pad->second.controller->SetButtonValue(event.button, event.state == SDL_PRESSED);
}

void HandlePadAxis(const SDL_ControllerAxisEvent& event) {
  const auto pad = openPads.find(event.which);
  if (pad == openPads.end()) return;
  // SDL counts stick axes as positive downwards, so the vertical ones change sign.
  const bool pointsDown = event.axis == SDL_CONTROLLER_AXIS_LEFTY || event.axis == SDL_CONTROLLER_AXIS_RIGHTY;
  // The lowest raw value, -32768, comes out slightly below -1, and SetAxisValue clamps it.
  const float value = static_cast<float>(event.value) / SDL_JOYSTICK_AXIS_MAX;
  pad->second.controller->SetAxisValue(event.axis, pointsDown ? -value : value);
}

void HandleKey(const SDL_KeyboardEvent& event) {
  // The system's back key works as Escape. Its own scancode lies beyond KeyCount and would be
  // ignored.
  const SDL_Scancode key = event.keysym.scancode == SDL_SCANCODE_AC_BACK ? SDL_SCANCODE_ESCAPE : event.keysym.scancode;
  Input::Feed::Key(static_cast<KeyCode>(key), event.state == SDL_PRESSED);
}

void MoveMouse(int x, int y) {
  // SDL gives points from the top left. With 2 pixels to a point and a screen 1000 pixels high,
  // (100, 50) becomes (200, 900).
  const Vector2 pixel = Vector2(x, y) * Window::PixelsPerPoint();
  Input::Feed::MouseMove({pixel.x, static_cast<float>(Screen::height()) - pixel.y});
}

void HandleFinger(const SDL_TouchFingerEvent& event) {
  // Touchpads and other surfaces that are not the screen itself are left out.
  if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
  const int id = static_cast<int>(event.fingerId);
  // SDL gives finger positions as fractions of the window, with y running down.
  const Vector2 position = Vector2(event.x, 1.f - event.y) * Vector2(Screen::width(), Screen::height());
  if (event.type == SDL_FINGERDOWN) Input::Feed::TouchDown(id, position);
  // Runs for all three events, so a lift also delivers its last position. It must come before
  // TouchUp, after which the finger is no longer found.
  Input::Feed::TouchMove(id, position);
  if (event.type == SDL_FINGERUP) Input::Feed::TouchUp(id);
}

void HandleWindow(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::OnFocusChanged()(true);
  if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::OnFocusChanged()(false);
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: return Application::Quit();
    case SDL_APP_WILLENTERBACKGROUND: return Application::OnPauseChanged()(true);
    case SDL_APP_DIDENTERFOREGROUND: return Application::OnPauseChanged()(false);
    case SDL_WINDOWEVENT: return HandleWindow(event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return HandleKey(event.key);
    case SDL_TEXTINPUT: return Input::Feed::Text(event.text.text);
    case SDL_MOUSEMOTION: return MoveMouse(event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // The click brings its own position, so the pointer is in the right place when the press
      // shows.
      MoveMouse(event.button.x, event.button.y);
      if (event.button.button == SDL_BUTTON_LEFT) Input::Feed::MouseButton(event.button.state == SDL_PRESSED);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return HandleFinger(event.tfinger);
    case SDL_CONTROLLERDEVICEADDED: return AddPad(event.cdevice.which);
    case SDL_CONTROLLERDEVICEREMOVED: return RemovePad(event.cdevice.which);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: return HandlePadButton(event.cbutton);
    case SDL_CONTROLLERAXISMOTION: return HandlePadAxis(event.caxis);
    default: return;
  }
}

void StartDevices() {
  // Otherwise SDL would report each touch a second time as a mouse event.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Buttons are then reported by where they sit and not by their labels, as PadButton needs.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // SDL can start with text input on, but text is wanted only after SetTyping.
  SDL_StopTextInput();
  // A failure is only logged; the keyboard, mouse and touch go on working.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) Log::Warning("Pads are not available: {0}", SDL_GetError());
  for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
    if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) Input::Feed::TouchSupported(true);
  }
}

}  // namespace

void SystemEvents::Pump() {
  if (!HasWindow()) return;
  static bool started = false;
  if (!std::exchange(started, true)) StartDevices();
  for (SDL_Event event; SDL_PollEvent(&event);) HandleEvent(event);
}

void SystemEvents::SetTextInput(bool enabled) {
  if (HasWindow()) enabled ? SDL_StartTextInput() : SDL_StopTextInput();
}

float SystemEvents::DisplayDpi() {
  float dpi = 0.f;
  // Asks for the vertical density of the first display.
  return HasWindow() && SDL_GetDisplayDPI(0, nullptr, nullptr, &dpi) == 0 ? dpi : 0.f;
}
