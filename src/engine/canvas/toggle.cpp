/*
 * A click flips the value, calls the method bound in content and then raises the event; the
 * checkmark follows the value on each late update.
 */
#include "engine/canvas/toggle.h"

#include "engine/canvas/graphic.h"
#include "engine/canvas/method_binding.h"

REFLECT(Toggle, Selectable) {
  FIELD(isOn);
  FIELD(checkmark);
  FIELD(changeMethod).Named("onValueChanged");
}

void Toggle::OnLateUpdate() {
  Selectable::OnLateUpdate();
  if (checkmark) checkmark->setEnabled(isOn);
}

void Toggle::OnPointerClick() {
  if (!IsInteractable()) return;
  const bool value = isOn = !isOn;
  MethodBinding::Call(changeMethod, *this, value ? "true" : "false");
  onValueChanged(value);
}
