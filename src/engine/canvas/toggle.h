#pragma once

#include "engine/canvas/selectable.h"

class Toggle : public Selectable {
 public:
  /// Set by code, it tells nobody: only the player's own flips are announced.
  bool isOn = false;
  /// Shown while it is on.
  Ref<Graphic> checkmark;

  /// The MethodBinding that content writes as `onValueChanged`.
  std::string changeMethod;
  Event<bool> onValueChanged;

  void OnLateUpdate() override;
  void OnPointerClick() override;
  void OnSubmit() override { OnPointerClick(); }
};
