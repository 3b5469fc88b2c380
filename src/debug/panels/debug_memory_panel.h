#pragma once

#include "debug/debug_component.h"

/// Lists the loaded textures or sounds by the memory that they take once decoded.
class DebugMemoryPanel : public DebugComponent {
  REFLECTED

 private:
  template <class T>
  void OnButtonShowMemory(std::string_view typeName);

  Ref<SceneObject> memoryPanel;
  Ref<Text> memoryInfo;
  Ref<Text> texturesOutputText;
};
