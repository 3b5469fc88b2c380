#pragma once

#include "engine/engine.h"
#include "world/content_layers.h"

/// Moves a part of an object into another depth layer, where it lines up with the object when the camera passes.
/// It goes when that object does.
class SetParallaxLayer : public Component {
  REFLECTED

 public:
  void OnStart() override;

 private:
  Task FollowOriginalParent();

  ContentLayers _layer = ContentLayers::GameLayer;  // "layer" in content
  Ref<SceneObject> originalParent;
};
