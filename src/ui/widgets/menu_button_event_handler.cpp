#include "ui/widgets/menu_button_event_handler.h"

#include "ui/menu/menu.h"

REFLECT(MenuButtonEventHandler, CanvasEventHandler) {}

void MenuButtonEventHandler::OnPointerEnter() { Menu::Inst()->OnPointerEnter(object()); }

void MenuButtonEventHandler::OnPointerExit() { Menu::Inst()->OnPointerExit(); }

void MenuButtonEventHandler::OnSelect() { Menu::Inst()->OnSelect(object()); }

void MenuButtonEventHandler::OnCancel() { Menu::Inst()->OnCancel(); }
