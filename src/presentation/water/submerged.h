#pragma once

#include "engine/engine.h"

class SpriteRenderer;

/// A sprite that stands in the water: cut off at the waves, with a reflection of its own.
class Submerged : public Component {
  REFLECTED

 public:
  void OnCreate() override;
  void OnUpdate() override;

  Ref<SceneObject> reflection;
  Ref<SceneObject> basePositionedObject;
  float submergeDepth = 0.1875f;

 private:
  float _waterFlipAxis = 0.f;
  float _waterReflectionScale = 1.f;
  Ref<SpriteRenderer> _renderer;
};
