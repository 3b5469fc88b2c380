#pragma once

#include "engine/engine.h"

class Material;

/// Washes the view with the blended additive colour.
class PostFX : public Component {
 public:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  Ref<Material> _material;
};
