#pragma once

#include "engine/canvas/selectable.h"

class Text;

/// A line of text that the player edits while it is selected.
class InputField : public Selectable {
 public:
  /// Set by code, it tells nobody.
  std::string text;
  /// Shows the text.
  Ref<Text> label;
  /// Shown while the text is empty.
  Ref<Graphic> placeholder;
  /// 0 for none.
  int characterLimit = 0;
  bool isPassword = false;

  /// The MethodBindings that content writes as `onValueChanged` and `onEndEdit`.
  std::string changeMethod;
  std::string endEditMethod;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  bool isEditing() const { return _isEditing; }
  void BeginEdit();
  void EndEdit();
  void MoveTextEnd() { _caret = text.size(); }

  bool selectsOnHover() const override { return false; }
  void OnSelect() override { BeginEdit(); }
  void OnDeselect() override { EndEdit(); }
  void OnPointerClick() override { BeginEdit(); }
  /// Return confirms what was typed; while the field stays selected it goes on taking the keys.
  void OnSubmit() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  void Edit(std::u32string& characters);

  /// In characters; it may lie past the end.
  size_t _caret = 0;
  bool _isEditing = false;
};
