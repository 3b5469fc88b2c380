#pragma once

#include "engine/canvas/selectable.h"

class Button : public Selectable {
 public:
  /// The MethodBinding that content writes as `onClick`.
  std::string clickMethod;
  /// Listeners in code. A copy of the button does not inherit them.
  Event<> onClick;

  /// Calls the method and the listeners, whether the button is usable or not.
  void Click();

  void OnPointerClick() override;
  void OnSubmit() override;
};
