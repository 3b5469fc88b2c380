#pragma once

#include "debug/debug_component.h"

/// Shows the log's messages that contain a filter, newest first, and calls out every use of an empty reference.
class DebugConsole : public DebugComponent {
  REFLECTED

 public:
  void OnCreate() override;

 private:
  void HandleLog(const Log::Entry& entry);
  void OnLogFilterStringFinished(const std::string& newFilter);

  Ref<Text> consoleText;
  /// A copy of the console that can stay up while the overlay is closed.
  Ref<SceneObject> floatingLog;
  Ref<Text> floatingLogText;
  Ref<Text> nullRefText;

  std::string currentFilter = "[CAVE]";
  int numNullRefs = 0;
};
