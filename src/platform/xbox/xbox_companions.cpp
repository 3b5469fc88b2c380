/*
 * Makes each profile member defined here throw std::logic_error with the member's name, and has
 * the keyboard component find its text field at start.
 */
#include "platform/xbox/xbox_companions.h"

#include "engine/canvas/input_field.h"

REFLECT(XboxLiveManager, Component) {}
REFLECT(XboxKeyboardInput, Component) {}

namespace {

// The noreturn mark lets the members below that promise a value end in this call without a return
// statement.
[[noreturn]] void NotImplemented(const char* member) {
  throw std::logic_error(Format("XboxLiveManager.{0} is not implemented", member));
}

}  // namespace

// Not a coroutine, so it throws at the call itself and no handle is ever returned.
ISkein<> XboxLiveManager::InitiateSignIn() { NotImplemented("InitiateSignIn"); }
bool XboxLiveManager::userSignedIn() const { NotImplemented("userSignedIn"); }
int XboxLiveManager::userIndex() const { NotImplemented("userIndex"); }
bool XboxLiveManager::engagementPromptForKey() const { NotImplemented("engagementPromptForKey"); }
bool XboxLiveManager::engagementConfirmNoSignIn() const { NotImplemented("engagementConfirmNoSignIn"); }
bool XboxLiveManager::engagementAllowNoSignIn() const { NotImplemented("engagementAllowNoSignIn"); }
void XboxLiveManager::InvalidateCurrentUser() { NotImplemented("InvalidateCurrentUser"); }

void XboxKeyboardInput::OnStart() { field = GetComponent<InputField>(); }
