#pragma once

#include "engine/canvas/canvas_event_handler.h"

class Animator;
class Button;
class Map;

/// One of a pair of arrow buttons that a sideways push presses, as if it had been tapped.
class ArrowKey : public CanvasEventHandler {
 public:
  enum class Direction { Left, Right };

  Direction direction = Direction::Left;
  Ref<ArrowKey> other;

  void OnCreate() override;
  void OnPointerExit() override;

 protected:
  static constexpr float PressSeconds = 0.1f;

  bool isPushed() const;
  /// Sets the trigger of that look, in place of any other.
  void ShowLook(std::string_view look);
  std::string_view restingLook() const;
  bool isPairSelected() const { return _selected || other->_selected; }
  void ShowPartnerLook(std::string_view look) { other->ShowLook(look); }
  void RestPartner() { other->ShowLook(other->restingLook()); }

  Ref<Button> _button;
  Ref<Animator> _animator;
  bool _selected = false;
};

/// The arrows of a menu row: they answer only while one of them is selected, and light up together.
class HorizontalArrowKey : public ArrowKey {
 public:
  void OnUpdate() override;
  void OnSelect() override;
  void OnDeselect() override;

 private:
  Task Press();
};

/// The arrows of the island map: they always answer, and pass vertical moves and Submit on as well.
class HorizontalArrowKeyMap : public ArrowKey {
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnSelect() override;
  void OnDeselect() override;

 private:
  Task Press();

  Ref<Map> _map;
};
