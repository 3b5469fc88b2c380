#pragma once

#include "engine/canvas/canvas_event_handler.h"

class CanvasGroup;
class Graphic;
class Selectable;
class Sprite;

/// Where the arrow keys lead from a control. Without a usable link they lead to the nearest control that way.
struct Navigation {
  Ref<Selectable> selectOnUp;
  Ref<Selectable> selectOnDown;
  Ref<Selectable> selectOnLeft;
  Ref<Selectable> selectOnRight;
  /// Off leaves only the links, both from this control and to it.
  bool automatic = true;

  Ref<Selectable> LinkTo(MoveDirection direction) const;
};

/// A control that can hold the selection, and shows whether it is selected, pressed or unusable.
class Selectable : public CanvasEventHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  struct Colors {
    Color normal = Color::white;
    Color highlighted = Color::white;
    Color pressed = Color::white;
    Color disabled{0.5f, 0.5f, 0.5f, 0.6f};
  };
  /// A state without a sprite shows the image's own.
  struct SpriteState {
    Ref<Sprite> highlighted;
    Ref<Sprite> pressed;
    Ref<Sprite> disabled;
  };

  bool interactable = true;
  Navigation navigation;

  /// Tinted by `colors`; the object's last graphic when none is named.
  Ref<Graphic> targetGraphic;
  Colors colors;
  /// For the object's own image.
  SpriteState spriteState;
  /// Active only while it is selected.
  Ref<SceneObject> selectionMarker;
  /// Sets the trigger named after each state on the object's animator.
  bool animated = false;

  /// Its own flag, and those of the groups above it.
  bool IsInteractable() const;
  bool isUsable() const { return isActiveAndEnabled() && IsInteractable(); }
  bool isSelected() const;
  void Select();
  virtual bool selectsOnHover() const { return true; }

  /// The control that a move in that direction leads to, if any.
  Ref<Selectable> FindSelectable(MoveDirection direction) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp() override { _isPressed = false; }
  void OnMove(MoveDirection direction) override;

 protected:
  /// Shows the pressed look for a moment, as for a press by key.
  void Flash();

 private:
  State state() const;
  void Show(State state);
  Ref<CanvasGroup> navigationScope() const;
  Ref<Selectable> FindNearest(Vector2 direction, bool wrapping) const;

  std::optional<State> _shownState;
  bool _isPressed = false;
  float _flashEnd = 0.f;
};
