#pragma once

#include "common/scene/singleton_component.h"

/// Takes the island down in good order when the application quits.
class ApplicationManager : public SingletonComponent<ApplicationManager> {
 public:
  void OnCreate() override;
};
