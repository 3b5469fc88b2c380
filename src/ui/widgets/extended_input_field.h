#pragma once

#include "engine/canvas/input_field.h"

/// A text field that a pad can leave again.
class ExtendedInputField : public InputField {
 public:
  void OnSelect() override;
  void OnDeselect() override;

 private:
  Task WatchForExit();
  Ref<Selectable> ExitChosenBy(int playerId) const;

  /// Where Submit and Cancel lead.
  Ref<Selectable> selectedOnEndInput;
  TaskHandle updateRoutine;
};
