/*
 * Swaps a button and a text field: Enable makes the field interactable and selects it, and the
 * field's end-edit event or a direct call runs Disable, which copies the text back.
 */
#include "platform/cloud/input_field_button.h"

#include "engine/canvas/input_field.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"

REFLECT(InputFieldButton, Component) {
  FIELD(RedirectInputField);
  FIELD(IsPassword);
}

void InputFieldButton::OnCreate() {
  text = GetComponentInChildren<Text>();
  RedirectInputField->onEndEdit.Subscribe(this, &InputFieldButton::Disable);
}

void InputFieldButton::OnEnable() { text->text = FormatText(RedirectInputField->text); }

std::string InputFieldButton::FormatText(std::string_view typed) const {
  return IsPassword ? std::string(Utf8::Length(typed), '*') : Utf8::ToUpper(typed);
}

void InputFieldButton::Enable() {
  RedirectInputField->interactable = true;
  RedirectInputField->Select();
  object()->SetActive(false);
}

void InputFieldButton::Disable() {
  text->text = FormatText(RedirectInputField->text);
  RedirectInputField->interactable = false;
  object()->SetActive(true);
  // Focus moves to the button only if the field still holds it, so a selection made elsewhere
  // stays.
  if (RedirectInputField->isSelected()) GetComponent<Selectable>()->Select();
}
