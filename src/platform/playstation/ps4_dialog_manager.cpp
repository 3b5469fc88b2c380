#include "platform/playstation/ps4_dialog_manager.h"

#include "engine/os/device.h"
#include "routine/routine.h"
#include "ui/menu/menu.h"

REFLECT(PS4DialogManager, Component) {}

ROUTINE(PS4DialogManager::ShowMessage_).Defaults(std::string(), 0, 0);
ROUTINE(PS4DialogManager::ShowSignIn_).Defaults(0);

void PS4DialogManager::OnEnable() {
  if (Device::platform() != RuntimePlatform::PS4) setEnabled(false);
}

ISkein<std::string, int, int> PS4DialogManager::ShowMessage() {
  if (!_showMessage) _showMessage = Skein::Create<&PS4DialogManager::ShowMessage_>(this);
  return _showMessage;
}

ISkein<int> PS4DialogManager::ShowSignIn() {
  if (!_showSignIn) _showSignIn = Skein::Create<&PS4DialogManager::ShowSignIn_>(this);
  return _showSignIn;
}

// The system's message dialog stands as the menu's generic one.
Routine::Steps PS4DialogManager::ShowMessage_(std::string text, int, int) {
  if (const Ref<Menu> menu = Menu::Inst()) co_yield menu->showGenericDialog->Call(text);
}

Routine::Steps PS4DialogManager::ShowSignIn_(int) {
  _awaitingSignIn = true;
  co_yield Wait::Until().False([this] { return _awaitingSignIn; });
}
