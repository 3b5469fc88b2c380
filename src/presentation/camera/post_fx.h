#pragma once

#include "engine/engine.h"

class Material;
class Renderer;

/// Washes the view with the blended additive colour.
class PostFX : public Component {
 public:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Ref<Renderer> _renderer;
  Ref<Material> _material;
};
