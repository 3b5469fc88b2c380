#pragma once

#include "engine/engine.h"

/// Turns into the current biome's version of a template when it starts.
class PrefabPlaceholder : public Component {
 public:
  /// Answers the object that has taken its place.
  Ref<SceneObject> Swap();
  void OnStart() override;

  Ref<SceneObject> prefab;
  bool doNotSwap = false;
  bool spawnInGameLayer = false;
};
