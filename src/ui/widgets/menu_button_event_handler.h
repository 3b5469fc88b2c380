#pragma once

#include "engine/canvas/canvas_event_handler.h"

class Menu;

/// Tells the menu what happens to the control on its object, for its sounds and for Cancel.
class MenuButtonEventHandler : public CanvasEventHandler {
 public:
  void OnPointerEnter() override;
  void OnPointerExit() override;
  void OnSelect() override;
  void OnCancel() override;
  void OnCreate() override;

 private:
  Ref<Menu> hub();

  Ref<Menu> _menu;
};
