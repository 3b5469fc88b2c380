/*
 * Owns the devices and both players, and moves them on by one frame at a time. The Feed functions
 * and SystemEvents only leave reports behind; UpdateInput then collects them, makes them the state
 * of the frame and lets the players work out their actions from it. All of this shares the one
 * Devices object, which is built on first use. Controllers are added to it but not taken out, so
 * references to them stay good.
 */
#include "engine/input/input.h"

#include "engine/input/input_map.h"
#include "engine/input/system_events.h"

namespace {

constexpr int CustomButtonCount = 4;
constexpr int CustomAxisCount = 2;

/// What a finger has done since the last frame.
struct FingerReport {
  int id;
  Vector2 start;
  Vector2 position;
  bool lifted = false;
  bool listed = false;
};

struct Devices {
  // The order fixes the ids and the places that keyboard() and mouse() index: keyboard 0, mouse 1,
  // touch controllers 2 and 3, pads from 4 on.
  Devices() {
    Controller& keyboard = Add(ControllerType::Keyboard, "Keyboard", KeyCount, 0);
    players[0].AddController(Add(ControllerType::Mouse, "Mouse", 1, 0));
    for (InputPlayer& player : players) {
      Controller& touch = Add(ControllerType::Custom, "Touch", CustomButtonCount, CustomAxisCount);
      touch.tag = Input::TouchControllerTag;
      player.AddController(keyboard);
      player.AddController(touch);
    }
  }

  Controller& Add(ControllerType type, std::string name, int buttons, int axes) {
    return controllers.emplace_back(type, static_cast<int>(controllers.size()), std::move(name), buttons, axes);
  }

  std::array<InputPlayer, Input::PlayerCount> players{InputPlayer(0), InputPlayer(1)};
  // A deque, because its emplace_back leaves references to earlier elements valid, and players,
  // joysticks and callers hold such pointers.
  std::deque<Controller> controllers;
  std::vector<Controller*> joysticks;
  // Empty until the first update loads the maps. A loaded but empty list counts as loaded.
  std::optional<std::vector<Ref<InputMap>>> maps;

  Vector2 reportedMouse{0.f};
  Vector2 mousePosition{0.f};
  bool mouseMoved = false;

  bool touchSupported = false;
  std::vector<FingerReport> fingers;
  std::vector<Touch> touches;
  Gyroscope gyroscope;

  bool typing = false;
  std::string reportedText;
  std::string typedText;
};

Devices& devices() {
  static Devices instance;
  return instance;
}

FingerReport* FindFinger(int id) {
  auto& fingers = devices().fingers;
  // Lifted fingers are passed over, since their id may already be in use for a new touch while the
  // old one is still being played out.
  const auto found =
      std::ranges::find_if(fingers, [&](const FingerReport& finger) { return finger.id == id && !finger.lifted; });
  return found == fingers.end() ? nullptr : &*found;
}

/// A finger shows one phase a frame, so that even the quickest swipe is seen to begin, move and end.
void AdvanceTouches() {
  Devices& state = devices();
  // The positions shown in the last frame are kept to tell whether a finger has moved since.
  const std::vector<Touch> before = std::exchange(state.touches, {});
  std::erase_if(state.fingers, [&](FingerReport& finger) {
    // Two fingers in the list can share an id when one lifts and lands again quickly. The later
    // one waits until the earlier has ended, so an id is listed once a frame.
    if (std::ranges::count(state.touches, finger.id, &Touch::fingerId)) return false;
    Touch touch{finger.id, finger.start, TouchPhase::Began};
    if (std::exchange(finger.listed, true)) {
      // A listed finger was shown in the last frame too, so the search finds it. A finger that
      // lands at 10, slides to 50 and lifts within one frame shows Began at 10, then Moved at 50,
      // then Ended at 50.
      const bool moved = std::ranges::find(before, finger.id, &Touch::fingerId)->position != finger.position;
      touch.position = finger.position;
      touch.phase = moved ? TouchPhase::Moved : finger.lifted ? TouchPhase::Ended : TouchPhase::Stationary;
    }
    state.touches.push_back(touch);
    return touch.phase == TouchPhase::Ended;
  });
}

void UpdateInput() {
  Devices& state = devices();
  // Events and the writes of OnInputSourceUpdate listeners come before BeginFrame, so that they
  // count in this same frame and not in the next.
  SystemEvents::Pump();
  Input::OnInputSourceUpdate()();

  for (Controller& controller : state.controllers) controller.BeginFrame();
  // The exchange returns the position of the last frame, which is compared with the new one.
  // Moving away and back between two frames is no movement.
  state.mouseMoved = std::exchange(state.mousePosition, state.reportedMouse) != state.reportedMouse;
  state.typedText = std::exchange(state.reportedText, {});
  AdvanceTouches();

  if (!state.maps) state.maps = Content::LoadAll<InputMap>("Input");
  // Players come last because they read the controllers and mouseMoved as set above.
  for (InputPlayer& player : state.players) player.Update(*state.maps);
}

const FrameSystem inputStep(FramePhase::Input, UpdateInput);

}  // namespace

namespace Input {

InputPlayer& GetPlayer(int id) { return devices().players.at(id); }

Controller& keyboard() { return devices().controllers[0]; }
Controller& mouse() { return devices().controllers[1]; }
const std::vector<Controller*>& joysticks() { return devices().joysticks; }

void AutoAssign(Controller& joystick) {
  auto& players = devices().players;
  // A pad that already has an owner is left alone. With a pad for each player, a third one stays
  // in joysticks but belongs to nobody.
  if (std::ranges::any_of(players, [&](const InputPlayer& player) { return player.Owns(joystick); })) return;
  const auto free = std::ranges::find(players, 0, &InputPlayer::joystickCount);
  if (free != players.end()) free->AddController(joystick);
}

Event<Controller&>& OnControllerConnected() {
  static Event<Controller&> event;
  return event;
}

Event<Controller&>& OnControllerPreDisconnect() {
  static Event<Controller&> event;
  return event;
}

Event<>& OnInputSourceUpdate() {
  static Event<> event;
  return event;
}

bool GetKey(KeyCode key) { return keyboard().GetButton(ToBits(key)); }
bool GetKeyDown(KeyCode key) { return keyboard().GetButtonDown(ToBits(key)); }

Vector2 mousePosition() { return devices().mousePosition; }
bool mouseMoved() { return devices().mouseMoved; }

bool touchSupported() { return devices().touchSupported; }
const std::vector<Touch>& touches() { return devices().touches; }
float dpi() { return SystemEvents::DisplayDpi(); }
Gyroscope& gyroscope() { return devices().gyroscope; }

void SetTyping(bool typing) {
  devices().typing = typing;
  SystemEvents::SetTextInput(typing);
}

bool isTyping() { return devices().typing; }
const std::string& typedText() { return devices().typedText; }

void Feed::Key(KeyCode key, bool held) {
  keyboard().SetButtonValue(ToBits(key), held);
  // Each held report adds a '\b', so a repeating key deletes on, though the button itself counts
  // as pressed once.
  if (key == KeyCode::Backspace && held) Text("\b");
}

void Feed::Text(std::string_view text) { devices().reportedText += text; }
void Feed::MouseMove(Vector2 position) { devices().reportedMouse = position; }
void Feed::MouseButton(bool held) { mouse().SetButtonValue(0, held); }

void Feed::TouchSupported(bool supported) { devices().touchSupported = supported; }

void Feed::TouchDown(int fingerId, Vector2 position) {
  // A second landing of a finger that is still down is ignored.
  if (!FindFinger(fingerId)) devices().fingers.push_back({fingerId, position, position});
}

void Feed::TouchMove(int fingerId, Vector2 position) {
  if (FingerReport* finger = FindFinger(fingerId)) finger->position = position;
}

void Feed::TouchUp(int fingerId) {
  if (FingerReport* finger = FindFinger(fingerId)) finger->lifted = true;
}

Controller& Feed::ConnectPad(std::string name, std::string hardwareTypeGuid) {
  Controller& pad = devices().Add(ControllerType::Joystick, std::move(name), PadButtonCount, PadAxisCount);
  pad.hardwareName = pad.name;
  pad.hardwareTypeGuid = std::move(hardwareTypeGuid);
  devices().joysticks.push_back(&pad);
  AutoAssign(pad);
  OnControllerConnected()(pad);
  return pad;
}

void Feed::DisconnectPad(Controller& pad) {
  // Listeners run first, while the pad is still connected and owned. Afterwards it leaves
  // joysticks and its player, but its entry in controllers remains, and ReleaseAll brings its
  // buttons to rest at the next BeginFrame.
  OnControllerPreDisconnect()(pad);
  pad.isConnected = false;
  pad.ReleaseAll();
  std::erase(devices().joysticks, &pad);
  for (InputPlayer& player : devices().players) player.RemoveController(pad);
}

}  // namespace Input
