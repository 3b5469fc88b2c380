#pragma once

#include "engine/engine.h"

class Camera;

/// Keeps a camera's size fitted to the screen shape that its scene was designed for.
class OrthoSizer : public Component {
 public:
  void OnStart() override;
  void OnUpdate() override;

  float screenHeight = 1080.f;
  float screenWidth = 1920.f;
  float targetAspect = 16.f / 9.f;
  float orthographicSize = 0.f;  ///< The camera's own, taken at the start.
  Ref<Camera> cam;
};
