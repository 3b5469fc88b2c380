#include "platform/playstation/ps4_dialog_manager.h"

#include "engine/os/device.h"
#include "routine/routine.h"
#include "ui/menu/menu.h"

REFLECT(PS4DialogManager, Component) {}

void PS4DialogManager::OnEnable() {
  if (Device::platform() != RuntimePlatform::PS4) return setEnabled(false);
  // A handle that was set before this point is kept.
  if (!_showMessage) _showMessage = Skein::Create<&PS4DialogManager::ConsoleMessage>(this);
  if (!_showSignIn) _showSignIn = Skein::Create<&PS4DialogManager::ConsoleSignIn>(this);
}

// The system's message dialog stands as the menu's generic one.
Routine::Steps PS4DialogManager::ConsoleMessage(std::string text, int, int) {
  if (const Ref<Menu> menu = Menu::Inst()) co_yield menu->showGenericDialog->Call(text);
}

Routine::Steps PS4DialogManager::ConsoleSignIn(int) {
  // Raised anew at each start, so an earlier TriggerSignInComplete does not count. The wait has no
  // time limit.
  _awaitingSignIn = true;
  co_yield Wait::Until().False([this] { return _awaitingSignIn; });
}
