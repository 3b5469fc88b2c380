#pragma once

#include "engine/engine.h"

class Light;
class SpriteRendererFX;

/// Makes the light on its object swell and ebb.
class Glow : public Component {
 public:
  void OnCreate() override;
  void OnUpdate() override;

  float period = 1.f;

 private:
  Ref<SpriteRendererFX> _spriteFX;
  Ref<Light> _light;
  float _lightOriginalIntensity = 0.f;
  float _time = 0.f;
};
