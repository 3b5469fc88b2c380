#pragma once

#include <string>
#include <vector>

enum class ControllerType { Keyboard, Mouse, Joystick, Custom };

/// One input device as numbered buttons and axes. Controllers last as long as the program: a pad that is unplugged
/// only stops being connected, so a pointer to one can be kept.
class Controller {
 public:
  Controller(ControllerType type, int id, std::string name, int buttonCount, int axisCount);

  const ControllerType type;
  const int id;
  /// A pad's name holds the word for its family, "XInput", "Sony" or "Nintendo", when it belongs to one.
  const std::string name;
  /// Tells one custom controller of a player from another.
  std::string tag;
  std::string hardwareName;
  std::string hardwareIdentifier;
  /// The pad's model as "vendor:product" in hexadecimal.
  std::string hardwareTypeGuid;
  bool isConnected = true;

  // The state in this frame. An element that the controller lacks is at rest.
  bool GetButton(int button) const;
  bool GetButtonDown(int button) const;
  bool GetButtonUp(int button) const;
  bool GetAnyButtonDown() const;
  float GetAxis(int axis) const;

  // What the device reports. It shows from the next frame, and a press shorter than a frame still lasts for one.
  void SetButtonValue(int button, bool held);
  void SetAxisValue(int axis, float value);
  void ReleaseAll();

  /// Makes what was reported since the last frame the state of this one.
  void BeginFrame();

 private:
  struct Button {
    bool reported = false;
    bool tapped = false;
    bool held = false;
    bool wasHeld = false;
  };
  struct Axis {
    float reported = 0.f;
    float value = 0.f;
  };

  Button ButtonAt(int button) const;

  std::vector<Button> _buttons;
  std::vector<Axis> _axes;
};
