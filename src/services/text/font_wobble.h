#pragma once

#include "engine/engine.h"

class Material;

/// Drives the wobbling material of the canvas text on its object.
class FontWobble : public Component {
 public:
  float amplitude = -0.03125f;
  float period = 1.f;

  void OnCreate() override;
  void OnEnable() override { OnUpdate(); }
  void OnUpdate() override;

 private:
  Ref<Material> _material;
};
