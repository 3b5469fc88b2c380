/*
 * Sets the button's interactable state on every update, so a change of world authority shows
 * without any event.
 */
#include "debug/debug_button.h"

#include "engine/canvas/button.h"
#include "net/network_big_boss.h"

REFLECT(DebugButton, Component) { FIELD(availableToClient); }

void DebugButton::OnCreate() { button = GetComponent<Button>(); }

void DebugButton::OnUpdate() { button->interactable = IsAvailable(); }

bool DebugButton::IsAvailable() const { return availableToClient || NetworkBigBoss::HasWorldAuth(); }
