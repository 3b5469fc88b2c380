#pragma once

#include "engine/engine.h"

/// Stands a piece of scenery in the near backdrop, behind the place where the title is shown.
class KeyArt : public Component {
 public:
  Ref<SceneObject> backdropNearPrefab;

  void OnStart() override;
};
