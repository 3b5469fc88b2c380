#pragma once

#include "debug/debug_component.h"

/// A button for each colour state of the biome, and a second page with the state of the blender's stacks.
class DebugBlenderPanel : public DebugComponent {
  REFLECTED

 public:
  void SetCurBiomeIndex(int index) { _curBiomeIndex = index; }
  /// Does nothing until the biome has changed.
  void InitializeBlenderStates();

  void OnUpdate() override;

 private:
  Ref<SceneObject> blenderPanel;
  Ref<SceneObject> blenderPanelAlt;
  Ref<Text> blenderText;

  int _curBiomeIndex = -1;
  int _lastBiomeIndex = -1;
};
