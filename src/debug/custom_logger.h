#pragma once

#include "engine/engine.h"

class Text;

/// Lists the logged errors, oldest first, in the first label on or below its object.
class CustomLogger : public Component {
 public:
  /// The logger runs only if this is active to begin with.
  Ref<SceneObject> panel;
  Ref<Text> text;

  void OnCreate() override;

 private:
  void HandleLog(const Log::Entry& entry);
};
