#pragma once

#include "engine/engine.h"

class InputField;
class Text;

/// A button that stands in for a text field, so that a pad can move across fields without typing into them.
class InputFieldButton : public Component {
 public:
  /// Gives way to the real field.
  void Enable();
  /// Takes its place again, showing what was typed.
  void Disable();
  std::string FormatText(std::string_view typed) const;

  void OnCreate() override;
  void OnEnable() override;

  Ref<InputField> RedirectInputField;
  Ref<Text> text;
  bool IsPassword = false;
};
