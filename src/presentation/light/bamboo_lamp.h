#pragma once

#include "engine/engine.h"
#include "routine/handles.h"

class Light;
class SpriteRendererFX;

/// A lamp that fades in when the view grows dark, and out again at dawn.
class BambooLamp : public Component {
 public:
  Routine::Steps Behaviour();
  void OnStart() override;

  float targetIntensity = 2.f;  ///< Taken from the light, when there is one.

 private:
  bool IsDaytime() const;
  Routine::Steps Fade(bool lightUp);
  void SetLightActive(bool active);

  ISkein<> behaviour;
  Ref<SpriteRendererFX> renderFX;
  Ref<Light> _lightRef;
};
