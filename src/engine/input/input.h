#pragma once

#include "engine/engine.h"
#include "engine/input/input_player.h"
#include "engine/input/key_code.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger on the screen. It is listed from the frame in which it lands to the one in which it lifts.
struct Touch {
  int fingerId = 0;
  Vector2 position{0.f};
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

/// What the motion sensors tell. A device without them reads as level and still.
struct Gyroscope {
  bool isPresent = false;
  /// Euler angles in degrees.
  Vector3 attitude{0.f};
  Vector3 gravity{0.f};
  Vector3 userAcceleration{0.f};
};

/// The two players and every device, as they stand in this frame. Positions are screen pixels from the bottom left.
namespace Input {

constexpr int PlayerCount = 2;
/// Each player owns one custom controller with this tag, which the game's own gestures drive.
constexpr std::string_view TouchControllerTag = "TouchController";

/// Throws for a player who does not exist.
InputPlayer& GetPlayer(int id);

/// Both players share the keyboard, each through their own maps; the mouse is the first player's.
Controller& keyboard();
Controller& mouse();
/// The connected pads.
const std::vector<Controller*>& joysticks();

/// Gives a pad to the first player who has none.
void AutoAssign(Controller& joystick);
/// Raised after the pad has been assigned.
Event<Controller&>& OnControllerConnected();
/// Raised while the pad is still its player's.
Event<Controller&>& OnControllerPreDisconnect();
/// The moment in each frame to write to custom controllers.
Event<>& OnInputSourceUpdate();

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);

Vector2 mousePosition();
bool mouseMoved();

bool touchSupported();
const std::vector<Touch>& touches();
/// Of the display; 0 when it is not known.
float dpi();
Gyroscope& gyroscope();

/// While typing, keys write text instead of working the players' actions.
void SetTyping(bool typing);
bool isTyping();
/// What was typed in this frame, with '\b' for each backspace.
const std::string& typedText();

}  // namespace Input

/// The way in for what devices do. The system's events come through here, and so does the input of tests and
/// automatic players. Everything shows from the next frame.
namespace Input::Feed {

void Key(KeyCode key, bool held);
void Text(std::string_view text);
void MouseMove(Vector2 position);
void MouseButton(bool held);

void TouchSupported(bool supported);
void TouchDown(int fingerId, Vector2 position);
void TouchMove(int fingerId, Vector2 position);
void TouchUp(int fingerId);

/// Work the pad through SetButtonValue and SetAxisValue, by PadButton and PadAxis.
Controller& ConnectPad(std::string name, std::string hardwareTypeGuid = {});
void DisconnectPad(Controller& pad);

}  // namespace Input::Feed
