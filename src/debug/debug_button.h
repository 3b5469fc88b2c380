#pragma once

#include "engine/engine.h"

class Button;

/// Greys the button on its object out on a co-op client, unless it is safe to use there.
class DebugButton : public Component {
 public:
  bool availableToClient = true;

  void OnCreate() override;
  void OnUpdate() override;

 protected:
  virtual bool IsAvailable() const;

 private:
  Ref<Button> button;
};
