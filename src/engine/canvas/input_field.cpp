#include "engine/canvas/input_field.h"

#include "engine/canvas/method_binding.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/utf8.h"
#include "engine/input/input.h"

REFLECT(InputField, Selectable) {
  FIELD(text);
  FIELD(label);
  FIELD(placeholder);
  FIELD(characterLimit);
  FIELD(isPassword);
  FIELD(changeMethod).Named("onValueChanged");
  FIELD(endEditMethod).Named("onEndEdit");
}

void InputField::BeginEdit() {
  if (_isEditing || !isUsable()) return;
  _isEditing = true;
  MoveTextEnd();
  Select();
  Input::SetTyping(true);
}

void InputField::EndEdit() {
  if (!std::exchange(_isEditing, false)) return;
  Input::SetTyping(false);
  MethodBinding::Call(endEditMethod, *this, text);
  onEndEdit(text);
}

void InputField::OnSubmit() {
  if (!_isEditing) return BeginEdit();
  EndEdit();
  // Left selected and not editing, the field would hand its letters to the controls around it.
  if (isSelected()) BeginEdit();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (std::exchange(_isEditing, false)) Input::SetTyping(false);
}

void InputField::OnUpdate() {
  if (!_isEditing) return;
  std::u32string characters = Utf8::Decode(text);
  Edit(characters);
  const std::string edited = Utf8::Encode(characters);
  if (edited == text) return;
  text = edited;
  MethodBinding::Call(changeMethod, *this, edited);
  onValueChanged(edited);
}

void InputField::Edit(std::u32string& characters) {
  _caret = std::min(_caret, characters.size());
  if (Input::GetKeyDown(KeyCode::LeftArrow) && _caret > 0) --_caret;
  if (Input::GetKeyDown(KeyCode::RightArrow) && _caret < characters.size()) ++_caret;
  if (Input::GetKeyDown(KeyCode::Home)) _caret = 0;
  if (Input::GetKeyDown(KeyCode::End)) _caret = characters.size();
  if (Input::GetKeyDown(KeyCode::Delete)) characters.erase(_caret, 1);

  for (const char32_t typed : Utf8::Decode(Input::typedText())) {
    const bool isFull = characterLimit > 0 && std::ssize(characters) >= characterLimit;
    if (typed == '\b' && _caret > 0) characters.erase(--_caret, 1);
    if (typed >= ' ' && !isFull) characters.insert(_caret++, 1, typed);
  }
}

void InputField::OnLateUpdate() {
  Selectable::OnLateUpdate();
  if (placeholder) placeholder->setEnabled(text.empty() && !_isEditing);
  if (!label) return;

  std::u32string shown = Utf8::Decode(text);
  if (isPassword) shown.assign(shown.size(), '*');
  if (_isEditing) shown.insert(std::min(_caret, shown.size()), 1, '|');
  label->wrap = label->richText = false;
  // A line that is too long shows its end.
  const float room = CanvasSpace::Of(*label->object()).rect.width - 2.f * label->margin;
  for (label->text = Utf8::Encode(shown); !shown.empty() && label->preferredSize().x > room;) {
    label->text = Utf8::Encode(shown.erase(0, 1));
  }
}
