/*
 * Runs the bound method and then the listeners; pointer clicks and submits get there only while
 * the button is interactable.
 */
#include "engine/canvas/button.h"

#include "engine/canvas/method_binding.h"

REFLECT(Button, Selectable) { FIELD(clickMethod).Named("onClick"); }

void Button::Click() {
  MethodBinding::Call(clickMethod, *this);
  onClick();
}

void Button::OnPointerClick() {
  if (IsInteractable()) Click();
}

void Button::OnSubmit() {
  Flash();
  OnPointerClick();
}
