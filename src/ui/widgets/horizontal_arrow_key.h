#pragma once

#include "engine/canvas/canvas_event_handler.h"

class Animator;
class Button;
class Map;
class Menu;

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

  static const int APNormal, APDisabled, APHighlighted, APPressed;

  bool isPushed() const;
  /// Resets the triggers named, then sets the look's own.
  void ShowLook(int look, std::initializer_list<int> resets = {});
  int restingLook() const;
  bool isPairSelected() const { return _selected || other->_selected; }
  void ShowPartnerLook(int look, std::initializer_list<int> resets = {}) { other->ShowLook(look, resets); }
  int partnerRestingLook() const { return other->restingLook(); }

  Ref<Menu> _menu;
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
