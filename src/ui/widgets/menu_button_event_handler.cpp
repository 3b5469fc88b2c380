#include "ui/widgets/menu_button_event_handler.h"

#include "ui/menu/menu.h"

REFLECT(MenuButtonEventHandler, CanvasEventHandler) {}

void MenuButtonEventHandler::OnCreate() { _menu = Scenes::FindComponent<Menu>(); }

Ref<Menu> MenuButtonEventHandler::hub() {
  // A control made before the menu was loaded finds it when it is first used.
  if (!_menu) _menu = Menu::Inst();
  return _menu;
}

void MenuButtonEventHandler::OnPointerEnter() { hub()->OnPointerEnter(object()); }

void MenuButtonEventHandler::OnPointerExit() { hub()->OnPointerExit(); }

void MenuButtonEventHandler::OnSelect() { hub()->OnSelect(object()); }

void MenuButtonEventHandler::OnCancel() { hub()->OnCancel(); }
