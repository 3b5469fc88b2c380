#pragma once

#include "engine/engine.h"
#include "engine/input/controller.h"

class InputMap;
struct InputBinding;

/// One person at the device: the controllers they hold, and the state of their actions in this frame. Players last as
/// long as the program, so a pointer to one can be kept.
class InputPlayer {
 public:
  /// The second press of a double press comes within this time of the first.
  static constexpr float DoublePressSeconds = 0.3f;

  explicit InputPlayer(int id) : id(id) {}

  const int id;

  /// -1 to 1. There is no smoothing, so both give the same.
  float GetAxis(int action) const { return StateOf(action).value; }
  float GetAxisRaw(int action) const { return GetAxis(action); }
  /// For how many real seconds the axis has been off centre.
  float GetAxisTimeActive(int action) const { return StateOf(action).timeActive; }

  bool GetButton(int action) const { return StateOf(action).positive.held; }
  bool GetButtonDown(int action) const { return StateOf(action).positive.wentDown(); }
  bool GetButtonUp(int action) const { return StateOf(action).positive.wentUp(); }
  bool GetButtonDoublePressDown(int action) const;
  /// Released in this frame, after a press that was not the second of a double press.
  bool GetButtonSinglePressUp(int action) const;

  // The same for an axis pushed in its negative direction.
  bool GetNegativeButton(int action) const { return StateOf(action).negative.held; }
  bool GetNegativeButtonDown(int action) const { return StateOf(action).negative.wentDown(); }
  bool GetNegativeButtonUp(int action) const { return StateOf(action).negative.wentUp(); }
  bool GetNegativeButtonDoublePressDown(int action) const;

  bool GetAnyButtonDown() const;
  /// Whether the action is being driven by that kind of controller.
  bool IsCurrentInputSource(int action, ControllerType type) const;

  bool Owns(const Controller& controller) const;
  void AddController(Controller& controller);
  void RemoveController(const Controller& controller);
  const std::vector<Controller*>& controllers() const { return _controllers; }
  int joystickCount() const;
  /// Null when the player has no such controller.
  Controller* GetControllerWithTag(std::string_view tag) const;
  /// Null until the player has done something.
  const Controller* lastActiveController() const { return _lastActive; }

  void SetMapsEnabled(bool enabled, std::string_view category);

  /// Works the actions out from the controllers, once a frame.
  void Update(const std::vector<Ref<InputMap>>& maps);

 private:
  struct Direction {
    bool held = false;
    bool wasHeld = false;
    bool isSecondPress = false;
    double lastPressTime = -1.0;

    bool wentDown() const { return held && !wasHeld; }
    bool wentUp() const { return !held && wasHeld; }
    void Update(bool isHeld);
  };

  struct ActionState {
    float value = 0.f;
    float timeActive = 0.f;
    Direction positive;
    Direction negative;
    unsigned sourceTypes = 0;
  };

  const ActionState& StateOf(int action) const;
  void Apply(const InputBinding& binding);

  std::vector<Controller*> _controllers;
  const Controller* _lastActive = nullptr;
  std::map<int, ActionState> _actions;
  std::vector<std::string> _disabledCategories;
};
